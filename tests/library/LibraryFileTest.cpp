/*
 * Runs library-file operations on small texts in a temporary directory and compares the results.
 * Most checks are rows of kFileCases: RunOp turns a row into one call and its result into text, so
 * names, lists, copies and pin counts share a single loop. The remaining tests cover files that
 * are gone, the global subcircuit path, and TLibraryFileScope, which holds file contents between
 * calls. The table loop rewrites one file for every row and so must run with no scope open.
 */
#include "library/LibraryFile.h"

#include "shell/Settings.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tervan {
namespace {

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names)
        s += (s.empty() ? "" : "|") + n;
    return s;
}

enum class Op { FirstModel, FirstCircuit, Models, Circuits, CopyModel, CopyCircuit, Pins };

// Runs one operation on a file and gives its result as text: a name or
// "(none)", names joined by "|", the copied text, or the pin count.
std::string RunOp(Op op, const std::string& file, const std::string& name) {
    std::string out;
    // Every enumerator returns from its own case and there is no default, so a compiler can warn
    // when a new Op is not handled.
    switch (op) {
    case Op::FirstModel:
        return FirstModelName(file).value_or("(none)");
    case Op::FirstCircuit:
        return FirstSubcircuitName(file).value_or("(none)");
    case Op::Models:
        // For the two list operations name is no name but a switch: the word "optional" passes
        // true, anything else false.
        return Join(ListModelNames(file, name == "optional"));
    case Op::Circuits:
        return Join(ListSubcircuitNames(file, name == "optional"));
    case Op::CopyModel:
        // The success flag is dropped here, so a copy that finds nothing appears as empty text.
        // FileGoneGivesNothing checks the flag itself.
        CopyModel(file, name, out);
        return out;
    case Op::CopyCircuit:
        CopySubcircuit(file, name, out);
        return out;
    case Op::Pins:
        return std::to_string(SubcircuitPinCount(file, name));
    }
    return out;
}

// One row of the table. The meaning of name depends on op, and expected is in the text form that
// RunOp produces; what appears only in the failure message.
struct FileCase {
    const char* what;
    std::string text;
    Op op;
    std::string name;
    std::string expected;
};

const std::string kModels = ".MODEL DX D(IS=1E-14)\n+ RS=10\n\n.model DY D\n";
// The nesting depth runs 1 at A, 2 at B, back to 1 and 0 at the two .ends lines, then 1 again at
// C. That makes A and C top level, and A's copy must pass over B's .ends.
const std::string kNested = ".subckt A 1 2\n.subckt B 3\n.ends\n.ends\n.subckt C 4 5 6\n.ends\n";
// INNER sits inside the block and outer after it, so a search that ignored nesting would return
// INNER first.
const std::string kInner = ".subckt S 1 2\n.model INNER D\n.ends S\n.model outer D\n";

// The texts mostly use LF, while copies come out with CR LF and without blank lines. Keywords and
// names are read from the first 255 characters of a line. After 251 spaces only ".mod" fits, so no
// model is seen; 243 spaces and the 7 characters of ".model " leave room for 5 of the ten N's.
// Copies and pin counts use the whole line: the pins of BIG start after 11 + 250 = 261 characters
// and still count as 3.
const FileCase kFileCases[] = {
    {"model copy stops at the next model, skipping the empty line", kModels, Op::CopyModel, "DX",
     ".MODEL DX D(IS=1E-14)\r\n+ RS=10\r\n"},
    {"model names are compared without case", kModels, Op::CopyModel, "dy", ".model DY D\r\n"},
    {"<none> copies nothing", ".model <none> D\n", Op::CopyModel, "<NONE>", ""},
    {"unknown model copies nothing", kModels, Op::CopyModel, "DZ", ""},
    {"first model", kModels, Op::FirstModel, "", "DX"},
    {"model list upper-cased, <none> first when optional", ".model dx D\n.model Dy D\n", Op::Models,
     "optional", "<none>|DX|DY"},
    {"model list without the flag", kModels, Op::Models, "", "DX|DY"},
    {"nested: only top-level subcircuits are listed", kNested, Op::Circuits, "", "A|C"},
    {"nested: copy of A ends at its own .ends", kNested, Op::CopyCircuit, "A",
     ".subckt A 1 2\r\n.subckt B 3\r\n.ends\r\n.ends\r\n"},
    {"nested: C has 3 pins", kNested, Op::Pins, "C", "3"},
    {"nested: B is not top level, nothing copied", kNested, Op::CopyCircuit, "B", ""},
    {"nested: B is not top level, no pin count", kNested, Op::Pins, "B", "-1"},
    {"nested: the first header at any depth", kNested, Op::FirstCircuit, "", "A"},
    {"pin count stops at the first token that is not a number",
     ".SUBCKT OPAMP 1 2 3 PARAMS: GAIN=1\n.ENDS\n", Op::Pins, "opamp", "3"},
    {"tabs between pins are skipped", ".subckt T 1\t2 \t 3\n.ends\n", Op::Pins, "T", "3"},
    {"spaces after the keyword are skipped for the pin count", ".subckt   W 7 8\n.ends\n", Op::Pins,
     "W", "2"},
    {"a tab after the keyword is no header", ".subckt\tT 1 2\n.ends\n", Op::Circuits, "", ""},
    {"a tab after the keyword is no header (first name)", ".subckt\tT 1 2\n.ends\n",
     Op::FirstCircuit, "", "(none)"},
    {".ends followed by letters is a block end", ".subckt A 1\n.endsA\n.subckt B 2\n.ends\n",
     Op::Circuits, "", "A|B"},
    {"models inside a block are not listed", kInner, Op::Models, "", "OUTER"},
    {"models inside a block are not the first model", kInner, Op::FirstModel, "", "outer"},
    {"models inside a block are not copied", kInner, Op::CopyModel, "INNER", ""},
    {"a subcircuit copy keeps its inner model and indentation",
     "  .subckt F 1 2\n  R1 1 2 1K\n\n  .model M D\n  .ends F\n* after\n", Op::CopyCircuit, "f",
     ".subckt F 1 2\r\n  R1 1 2 1K\r\n  .model M D\r\n  .ends F\r\n"},
    {"the first model line loses its leading spaces, the others keep theirs",
     "   .model LEAD D(IS=1)\n   + N=2\n\t* tab comment\n", Op::CopyModel, "LEAD",
     ".model LEAD D(IS=1)\r\n   + N=2\r\n\t* tab comment\r\n"},
    {"a model ends at any line beginning with a dot", ".model P D\n* note\n   .param x=1\n+ RS=1\n",
     Op::CopyModel, "P", ".model P D\r\n* note\r\n"},
    {"a model at the end of a block ends at .ends", ".model Q D\n+ IS=1\n.ends\n.model R D\n",
     Op::CopyModel, "Q", ".model Q D\r\n+ IS=1\r\n"},
    {"a line of spaces is empty", ".model S D\n    \n+ N=1\n", Op::CopyModel, "S",
     ".model S D\r\n+ N=1\r\n"},
    {"CR LF and lone CR line ends", ".model CR D\r\n+ A=1\r+ B=2\r\n", Op::CopyModel, "CR",
     ".model CR D\r\n+ A=1\r\n+ B=2\r\n"},
    {"Windows-1252 bytes are decoded", ".model W D\n* 5 \xB5m\n", Op::CopyModel, "W",
     ".model W D\r\n* 5 \xC2\xB5m\r\n"},
    {"a Ctrl+Z ends the file", ".model Z D\n+ N=1\n\x1A\n.model Y D\n", Op::Models, "", "Z"},
    {"a model line with nothing after the keyword has an empty name", ".model \n", Op::Models,
     "optional", "<none>|"},
    {"a model keyword without its space is no model", ".model\n.modelX Y\n", Op::FirstModel, "",
     "(none)"},
    {"long lines are copied whole", ".model LONG D(IS=1)\n+ " + std::string(300, 'x') + "\n",
     Op::CopyModel, "LONG", ".model LONG D(IS=1)\r\n+ " + std::string(300, 'x') + "\r\n"},
    {"a keyword beyond the 255th character is not recognised",
     std::string(251, ' ') + ".model HIDDEN D\n", Op::FirstModel, "", "(none)"},
    {"a name is cut at the 255th character",
     std::string(243, ' ') + ".model " + std::string(10, 'N') + "\n", Op::FirstModel, "",
     std::string(5, 'N')},
    {"pins beyond the 255th character still count",
     ".subckt BIG" + std::string(250, ' ') + "1 2 3\n.ends\n", Op::Pins, "BIG", "3"},
};

TEST(LibraryFile, Operations) {
    test::TempDir dir;
    for (const auto& c : kFileCases) {
        // All rows reuse the name case.lib. Without an open scope each call reads the disk again,
        // so no row sees the text of the one before.
        std::string file = dir.Write("case.lib", c.text);
        EXPECT_EQ(RunOp(c.op, file, c.name), c.expected) << c.what;
    }
}

TEST(LibraryFile, FileGoneGivesNothing) {
    test::TempDir dir;
    const std::string gone = dir.File("gone.lib");
    // Starts with text so that a failed copy can be seen to leave its output alone, neither
    // clearing nor extending it.
    std::string netlist = "keep";
    EXPECT_FALSE(FirstModelName(gone));
    EXPECT_FALSE(FirstSubcircuitName(gone));
    EXPECT_EQ(Join(ListModelNames(gone, true)), "<none>");
    EXPECT_TRUE(ListSubcircuitNames(gone).empty());
    EXPECT_FALSE(CopyModel(gone, "X", netlist));
    EXPECT_FALSE(CopySubcircuit(gone, "X", netlist));
    EXPECT_EQ(netlist, "keep");
    EXPECT_EQ(SubcircuitPinCount(gone, "X"), -1);
    // A directory is no library file either.
    EXPECT_EQ(SubcircuitPinCount(dir.Path(), "X"), -1);
}

// The overload without a file name takes the path from Settings.SubcktPath. An unknown subcircuit
// and a path that is not set both give -1.
TEST(LibraryFile, PinCountUsesTheGlobalSubcircuitFile) {
    test::TempDir dir;
    const TSettings saved = Settings;
    Settings.SubcktPath = dir.Write("sub.lib", ".subckt AMP 1 2 3 4\n.ends\n");
    EXPECT_EQ(SubcircuitPinCount("amp"), 4);
    EXPECT_EQ(SubcircuitPinCount("other"), -1);
    Settings.SubcktPath.reset();
    EXPECT_EQ(SubcircuitPinCount("AMP"), -1);
    // EXPECT checks carry on after a failure, so this line is reached. An ASSERT above would
    // return early and leave the changed global to later tests.
    Settings = saved;
}

TEST(LibraryFile, ScopeReadsEachFileOnce) {
    test::TempDir dir;
    const std::string file = dir.Write("m.lib", ".model FIRST D\n");
    {
        // From here on the first read of a file is kept, so the rewrite to SECOND below goes
        // unnoticed while the scope lives.
        TLibraryFileScope scope;
        EXPECT_EQ(FirstModelName(file), "FIRST");
        dir.Write("m.lib", ".model SECOND D\n");
        EXPECT_EQ(FirstModelName(file), "FIRST");
        { TLibraryFileScope inner; }
        // Scopes nest: the end of an inner one must not discard what the outer one holds.
        EXPECT_EQ(FirstModelName(file), "FIRST") << "the outer scope still holds the file";
    }
    // With the outermost scope gone the file is read afresh and SECOND appears. After the removal
    // below nothing is found, so no old contents linger.
    EXPECT_EQ(FirstModelName(file), "SECOND");
    std::remove(file.c_str());
    EXPECT_FALSE(FirstModelName(file));
}

} // namespace
} // namespace tervan
