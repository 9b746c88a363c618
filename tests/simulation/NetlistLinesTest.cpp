/*
 * Pins down, character by character, the netlist text built from component definitions, node
 * lists, print modes and analysis settings. Most tests walk a table of inputs and expected
 * strings, so spacing counts as much as content: doubled and trailing blanks in the expected lines
 * are part of the result. Helpers build the parameter definitions, and the text appender is also
 * driven directly, since long lines depend on how its buffer grows. The analysis test is the
 * exception to independent cases: it changes one settings object step by step, so its checks
 * depend on their order.
 */
#include "simulation/NetlistLines.h"
#include "simulation/TextAppender.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

TParamDef Param(TParamKind kind, std::optional<std::string> prefix = {},
                std::optional<std::string> suffix = {}) {
    TParamDef p;
    p.Kind = kind;
    p.Prefix = std::move(prefix);
    p.Suffix = std::move(suffix);
    return p;
}

// The definition's first letter gives way to the component name and the rest is copied, with
// references replaced. For "R\nodes \value1" that gives "R1", then " 1 2" with its own leading
// blank, then the literal blank and "1K". A definition that already has a blank before \nodes
// therefore yields two, as in the subcircuit case. A prefix is followed by a blank and so is a
// suffix, hence "DC 5V " with a trailing blank.
TEST(NetlistLinesTest, ComponentLineReplacesReferences) {
    struct Case {
        const char* what;
        const char* name;
        const char* def;
        std::vector<TParamDef> params;
        std::vector<std::optional<std::string>> values;
        std::vector<std::uint16_t> nodes;
        const char* line;
    };
    const Case cases[] = {
        {"resistor", "R1", "R\\nodes \\value1", {Param(pkValue)}, {"1K"}, {1, 2}, "R1 1 2 1K"},
        {"subcircuit",
         "X1",
         "X \\nodes \\circuit",
         {Param(pkCircuit)},
         {"OPAMP"},
         {1, 2, 3},
         "X1  1 2 3 OPAMP"},
        {"literal text upper-cased, value as stored",
         "Q1",
         "q\\nodes \\model area=2",
         {Param(pkModel)},
         {"bc547b"},
         {3, 4, 0},
         "Q1 3 4 0 bc547b AREA=2"},
        {"prefix before, suffix after the value",
         "V1",
         "V\\nodes \\value",
         {Param(pkValue, "DC", "V")},
         {"5"},
         {1, 0},
         "V1 1 0 DC 5V "},
        {"optional value none writes nothing",
         "D1",
         "D\\nodes \\#model",
         {Param(pkModel, "PRE", "SUF")},
         {std::nullopt},
         {1, 2},
         "D1 1 2 "},
        {"<none> writes nothing, in any case",
         "D2",
         "D\\nodes \\#model1 X",
         {Param(pkModel, "PRE")},
         {"<NONE>"},
         {1, 2},
         "D2 1 2  X"},
        {"digits after the keyword are skipped",
         "E1",
         "E\\nodes12 \\value12\\string3 end",
         {Param(pkValue), Param(pkString)},
         {"10", "abc"},
         {1, 2, 3, 4},
         "E1 1 2 3 4 10abc END"},
        {"values are taken in reference order",
         "B1",
         "B\\value2 \\nodes \\value1",
         {Param(pkValue), Param(pkValue)},
         {"first", "second"},
         {7},
         "B1first  7 second"},
        {"a reference without a value writes nothing",
         "R2",
         "R\\nodes \\value \\value",
         {Param(pkValue), Param(pkValue)},
         {"1"},
         {1, 2},
         "R2 1 2 1 "},
        {"no name", "", "R\\nodes", {}, {}, {5, 6}, " 5 6"},
        {"definition of one letter", "Z1", "Z", {}, {}, {}, "Z1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ComponentLine(c.name, c.def, c.params, c.values, c.nodes), c.line) << c.what;
    }
}

// Each control character becomes one blank, so the pair \r\n leaves two. Name, prefix, value and
// suffix are all covered, because a line break in any of them would let the rest be read as a
// netlist line of its own.
TEST(NetlistLinesTest, ControlCharactersNeverStartALine) {
    const std::vector<TParamDef> params = {Param(pkValue, "P\r\n.x", "S\n")};
    const std::string line =
        ComponentLine("R1\n.control", "R\\nodes \\value", params, {"1\r\nshell rm"}, {1, 2});
    EXPECT_EQ(line, "R1 .control 1 2 P  .x 1  shell rmS  ");
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    // The literal is split because a hex escape takes in every hex digit after it, so "\x7fc"
    // would be read as one escape. The length 6 counts the characters up to and including \x01.
    EXPECT_EQ(NetlistText(std::string("a\tb\x7f"
                                      "c\x01",
                                      6)),
              "a b c ");
    // Bytes above 0x7F are not control characters and must come through unchanged, also where char
    // is signed and they compare below a blank.
    EXPECT_EQ(NetlistText("Grüße"), "Grüße");
}

TEST(NetlistLinesTest, AmmeterLine) {
    EXPECT_EQ(AmmeterLine("VDUMMY1", {3, 4}), "VDUMMY1  3 4 0");
}

// Node numbers are written by their length: every length and its ends.
TEST(NetlistLinesTest, PinListAtEveryNumberLength) {
    const std::vector<std::uint16_t> nodes = {0,    1,     9,     10,    11,    99,
                                              100,  101,   999,   1000,  1001,  4096,
                                              9999, 10000, 10001, 32768, 65534, 65535};
    std::string expected;
    for (std::uint16_t n : nodes)
        expected += ' ' + std::to_string(n);
    EXPECT_EQ(PinList(nodes), expected);
    // The same list goes through a \nodes reference, so both ways of writing nodes must agree on
    // every length.
    EXPECT_EQ(ComponentLine("R1", "R\\nodes", {}, {}, nodes), "R1" + expected);
}

// Lines are written into room grown ahead in steps: lines shorter and longer
// than a step, across the steps' ends, leave exactly what was written.
TEST(NetlistLinesTest, LinesAcrossTheGrowthOfTheText) {
    std::string text = "head";
    std::string expected = text;
    {
        // The appender's scope ends before text is compared, since the string can hold more room
        // than has been written while the appender is at work.
        TTextAppender out(text);
        for (std::size_t size : {0, 1, 1000, 23, 1024, 1025, 5000, 7, 0, 3000}) {
            // The fill letter follows from the size, 'm' for 1000 and 'x' for 23, so a block
            // written at the wrong place shows up as well as a wrong length.
            const std::string line(size, static_cast<char>('a' + size % 26));
            // Room is asked for again before each block, because growing a string can move its
            // buffer and leave an earlier pointer dangling. Commit takes the end of what was
            // copied, which is how the appender learns the length used.
            char* at = out.Room(size);
            out.Commit(std::copy(line.begin(), line.end(), at));
            expected += line;
        }
    }
    EXPECT_EQ(text, expected);
    std::string value(3000, 'v');
    const std::vector<TParamDef> params = {Param(pkValue, "P", "S")};
    EXPECT_EQ(ComponentLine("R1", "R\\nodes \\value", params, {value}, {1, 2}),
              "R1 1 2 P " + value + "S ");
}

// Modes 0 to 5 print voltages from the node numbers and modes 6 to 11 print currents through the
// named ammeter. Node 0 is dropped from a voltage whichever side it is on, so 0,5 and 5,0 both
// give V(5). Two equal nodes give nothing in either group, and so does mode 12, which is past the
// last one.
TEST(NetlistLinesTest, PrintItems) {
    struct Case {
        std::uint8_t mode;
        std::uint16_t a, b;
        const char* item;
    };
    const Case cases[] = {
        {0, 0, 5, " V(5)"},
        {0, 5, 0, " V(5)"},
        {0, 5, 5, ""},
        {0, 3, 5, " V(3,5)"},
        {1, 3, 5, " VR(3,5)"},
        {2, 3, 5, " VI(3,5)"},
        {3, 3, 5, " VM(3,5)"},
        {4, 3, 5, " VP(3,5)"},
        {5, 3, 0, " VDB(3)"},
        {6, 3, 5, " I(VDUMMY1)"},
        {7, 3, 5, " IR(VDUMMY1)"},
        {8, 3, 5, " II(VDUMMY1)"},
        {9, 3, 5, " IM(VDUMMY1)"},
        {10, 3, 5, " IP(VDUMMY1)"},
        {11, 3, 5, " IDB(VDUMMY1)"},
        {6, 4, 4, ""},
        {12, 3, 5, ""},
    };
    // The cast makes a failure show the mode as a number, as a std::uint8_t would be streamed as a
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(PrintItem(c.mode, c.a, c.b, "VDUMMY1"), c.item) << int(c.mode);
}

TEST(NetlistLinesTest, AnalysisLines) {
    TAnalysisSettings s; // AC enabled by default
    EXPECT_EQ(PrintKeyword(s), " AC");
    EXPECT_EQ(AnalysisLine(s, ""), ".AC DEC 100 1 1000");
    s.AC.SweepType = TACAnalysis::Octave;
    EXPECT_EQ(AnalysisLine(s, ""), ".AC OCT 100 1 1000");
    // LIN is the fallback: sweep types other than decade and octave, negative ones included, end
    // up there.
    for (std::int16_t other : {1, 0, 4, -1}) {
        s.AC.SweepType = other;
        EXPECT_EQ(AnalysisLine(s, ""), ".AC LIN 100 1 1000") << other;
    }

    s.AC.Enabled = false;
    s.DC.Enabled = true;
    EXPECT_EQ(PrintKeyword(s), " DC");
    EXPECT_EQ(AnalysisLine(s, "V1"), ".DC V1 0 10 1");

    s.DC.Enabled = false;
    s.Tran.Enabled = true;
    EXPECT_EQ(PrintKeyword(s), " TRAN");
    // The last two fields are positional and each keeps its separating blank when empty, which
    // gives the two trailing blanks here. Once a step ceiling is set, an empty no-print time has
    // to be written as 0, or "1U" would be read in its place.
    EXPECT_EQ(AnalysisLine(s, ""), ".TRAN 10 1000  ");
    s.Tran.StepCeiling = "1U";
    EXPECT_EQ(AnalysisLine(s, ""), ".TRAN 10 1000 0 1U");
    s.Tran.NoPrintTime = "5";
    EXPECT_EQ(AnalysisLine(s, ""), ".TRAN 10 1000 5 1U");
    s.Tran.StepCeiling.clear();
    EXPECT_EQ(AnalysisLine(s, ""), ".TRAN 10 1000 5 ");

    s.Tran.PrintStep = "1\n.end";
    EXPECT_EQ(AnalysisLine(s, ""), ".TRAN 1 .end 1000 5 ");
}

} // namespace
} // namespace tervan
