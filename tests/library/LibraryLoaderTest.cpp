/*
 * Feeds component sections in INI form to the loader and checks the returned error code, the
 * parsed parameters, the centred symbol and the message boxes. The fixture sets up two globals,
 * the settings and the component library, before each test and restores or releases them
 * afterwards. Single sections go through an in-memory profile and leave the library as it was.
 * Whole-library tests write the INI file first and then let the loader find it through the
 * settings. The last groups check the built-in definitions, the arc arithmetic and the appending
 * of definitions made in code.
 */
#include "library/LibraryLoader.h"

#include "library/BuiltinDefinitions.h"
#include "library/ComponentLibrary.h"
#include "library/SymbolGeometry.h"
#include "platform/Profile.h"
#include "shell/Settings.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tervan {
namespace {

// A temporary program directory with a model and a circuit file, the settings
// pointing at it, and the library holding the built-ins.
class LoaderTest : public ::testing::Test {
protected:
    // The settings are saved before they are changed, because TearDown writes the copy back.
    // ProgramDir ends with a slash since file names are appended to it directly. The library files
    // are chosen for their content: models.lib has two models, so a test can see that the first
    // becomes the default, and it has no subcircuit. empty.lib does hold a subcircuit, but no
    // model, and so serves for code 13.
    void SetUp() override {
        saved_ = Settings;
        Settings.ProgramDir = dir_.Path() + "/";
        Settings.IniPath = Settings.ProgramDir + "DODADUDO.INI";
        dir_.Write("models.lib", "* diodes\n.model D1N D(IS=1E-14)\n.model D2N D\n");
        dir_.Write("circuits.lib", ".subckt AMP 1 2 3\n.ends\n");
        dir_.Write("empty.lib", "* nothing here\n.subckt S 1 2\n.ends\n");
        // The library is a global, so it is emptied first. The built-ins then take positions 0 to
        // 3, and the first component loaded from a file lands at position 4, which later tests
        // index directly.
        ReleaseComponentLibrary();
        for (auto& def : MakeBuiltinDefinitions())
            ComponentLibrary.Append(std::move(def));
    }
    void TearDown() override {
        ReleaseComponentLibrary();
        Settings = saved_;
    }

    // "$D" in a section stands for the temporary directory.
    std::string Expand(std::string text) const {
        // Each pass searches from the start again and replaces one marker, until none is left. The
        // directory path must not contain the marker itself, or the loop would not end.
        for (std::size_t at; (at = text.find("$D")) != std::string::npos;)
            text.replace(at, 2, dir_.Path());
        return text;
    }
    // Puts the keys under a section C and returns the loader's code, with 0 for success. A
    // successful load does not enter the component into the library: many cases load the same name
    // one after another, and a registered one would make the next fail with code 4.
    int Load(const std::string& body, TComponentDef& out) const {
        ProfileFile profile = ProfileFile::FromText("[C]\n" + Expand(body));
        return LoadComponent(profile, "C", out);
    }
    // The file name matches the IniPath set in SetUp, so LoadComponentLibrary reads what is
    // written here.
    void WriteIni(const std::string& text) const { dir_.Write("DODADUDO.INI", Expand(text)); }

    test::TempDir dir_;
    TSettings saved_;
};

// A valid name and two pins 40 apart, ending in a newline so that a case can append its own keys.
// There is no def key, so used alone it gives code 9.
const std::string kBase = "Name=&Part\nNodes=0,0/0,40\n";

// The body holds the keys without a section header, which Load adds. The description is printed
// when the code differs.
struct CodeCase {
    const char* what;
    std::string body;
    int code;
};

// Coordinates must fit 16 bits, and so must the symbol's size: pins at x -20000 and 20000 span
// 40001, above 32767, and are refused. The code names the key that broke the limit, 5 for nodes, 6
// for lines, 7 for arcs. An arc radius is stored tenfold, so 3276 gives 32760 and passes while
// 3277 gives 32770 and fails. Numbered keys are read until the first gap or empty value, so junk
// behind a gap does no harm. A value entry takes one to three commas, a string entry none to two.
const CodeCase kCodeCases[] = {
    {"valid", kBase + "def=R\\nodes", 0},
    {"no name", "Nodes=0,0/0,40\ndef=R\\nodes", 1},
    {"empty name", "Name=\nNodes=0,0/0,40\ndef=R\\nodes", 1},
    {"built-in name in another case", "Name=&ground\nNodes=0,0/0,40\ndef=R\\nodes", 4},
    {"no nodes", "Name=&Part\ndef=R\\nodes", 2},
    {"nodes only a comment", "Name=&Part\nNodes=;0,0/0,40\ndef=R\\nodes", 2},
    {"nodes only a slash", "Name=&Part\nNodes=/\ndef=R\\nodes", 2},
    {"one node", "Name=&Part\nNodes=0,0\ndef=R\\nodes", 3},
    {"one node and a trailing slash", "Name=&Part\nNodes=0,0/\ndef=R\\nodes", 3},
    {"the comment cuts the second node", "Name=&Part\nNodes=0,0;/10,10\ndef=R\\nodes", 3},
    {"y part is no number", "Name=&Part\nNodes=1,2,3/4,5\ndef=R\\nodes", 5},
    {"point without comma", "Name=&Part\nNodes=1/4,5\ndef=R\\nodes", 5},
    {"leading slash", "Name=&Part\nNodes=/1,2/4,5\ndef=R\\nodes", 5},
    {"letters", "Name=&Part\nNodes=0,0/a,5\ndef=R\\nodes", 5},
    {"spaces and repeated slashes", "Name=&Part\nNodes= 0 , 0 ///+0,-40 //\ndef=R\\nodes", 0},
    {"coordinate beyond 16 bits", "Name=&Part\nNodes=0,0/0,32768\ndef=R\\nodes", 5},
    {"digits far beyond 16 bits", "Name=&Part\nNodes=0,0/0,99999999999999999999\ndef=R\\nodes", 5},
    {"leading zeros", "Name=&Part\nNodes=0000000000000000000001,0/+0,-0040\ndef=R\\nodes", 0},
    {"plus before minus", "Name=&Part\nNodes=+-1,0/0,40\ndef=R\\nodes", 5},
    {"a sign without digits", "Name=&Part\nNodes=0,-/0,40\ndef=R\\nodes", 5},
    {"two signs", "Name=&Part\nNodes=0,0/--1,40\ndef=R\\nodes", 5},
    {"y followed by a letter", "Name=&Part\nNodes=0,0x/0,40\ndef=R\\nodes", 5},
    {"x part empty", "Name=&Part\nNodes=,0/0,40\ndef=R\\nodes", 5},
    {"16-bit extremes", "Name=&Part\nNodes=0,-32768/0,-16000\ndef=R\\nodes", 0},
    {"pins too far apart for a 16-bit size", "Name=&Part\nNodes=-20000,0/20000,0\ndef=R\\nodes", 5},
    {"invalid line", kBase + "Line1=0,0/0,x\ndef=R\\nodes", 6},
    {"line beyond 16 bits", kBase + "Line1=0,0/0,-32769\ndef=R\\nodes", 6},
    {"line making the symbol too large", kBase + "Line1=-20000,0/20000,0\ndef=R\\nodes", 6},
    {"a gap ends the lines", kBase + "Line1=0,0/0,10\nLine3=junk\ndef=R\\nodes", 0},
    {"an empty line key ends the lines", kBase + "Line1=\nLine2=junk\ndef=R\\nodes", 0},
    {"a single point is a valid line", kBase + "Line1=5,5\ndef=R\\nodes", 0},
    {"arc with a trailing comma", kBase + "Arc1=10,10,5,0,180,\ndef=R\\nodes", 0},
    {"arc with a space before the trailing comma and a comment",
     kBase + "Arc1=10,10,5,0,180, ;x\ndef=R\\nodes", 0},
    {"arc with four numbers", kBase + "Arc1=10,10,5,0\ndef=R\\nodes", 7},
    {"arc with six numbers", kBase + "Arc1=10,10,5,0,90,1\ndef=R\\nodes", 7},
    {"arc with an empty field", kBase + "Arc1=10,,5,0,90\ndef=R\\nodes", 7},
    {"arc angle beyond 16 bits", kBase + "Arc1=0,0,5,0,40000\ndef=R\\nodes", 7},
    {"arc radius whose tenfold leaves 16 bits", kBase + "Arc1=0,0,3277,0,90\ndef=R\\nodes", 7},
    {"arc radius at the limit", kBase + "Arc1=0,0,3276,0,90\ndef=R\\nodes", 0},
    {"arc making the symbol too large",
     "Name=&Part\nNodes=-30000,0/-30000,10\nArc1=3000,0,3000,0,90\ndef=R\\nodes", 7},
    {"a gap ends the arcs", kBase + "Arc1=0,0,5,0,90\nArc3=junk\ndef=R\\nodes", 0},
    {"no def", kBase, 9},
    {"def without references", kBase + "def=R", 21},
    {"value without its key", kBase + "def=R\\value1 \\nodes", 17},
    {"no nodes reference", kBase + "def=R\\value1\nValue1=R,Ohm", 21},
    {"two nodes references", kBase + "def=R\\nodes \\nodes", 20},
    {"node is no keyword", kBase + "def=R\\node", 12},
    {"unknown keyword", kBase + "def=R\\nodes \\x", 12},
    {"a backslash at the end", kBase + "def=R\\nodes \\", 12},
    {"def beginning with a backslash", kBase + "def=\\nodes", 12},
    {"keywords in any case, digits after nodes", kBase + "def=R\\NODES1 \\Value1\nValue1=R,Ohm", 0},
    {"value without comma", kBase + "def=R\\nodes \\value1\nValue1=Resistance", 18},
    {"value with four commas", kBase + "def=R\\nodes \\value1\nValue1=a,b,c,d,e", 18},
    {"value with three commas", kBase + "def=R\\nodes \\value1\nValue1=a,b,c,d", 0},
    {"string without its key", kBase + "def=R\\nodes \\string1", 19},
    {"string with three commas", kBase + "def=R\\nodes \\string1\nString1=a,b,c,d", 22},
    {"string without comma", kBase + "def=R\\nodes \\string1\nString1=Label", 0},
    {"model without its key", kBase + "def=D\\nodes \\model1", 10},
    {"circuit without its key", kBase + "def=X\\nodes \\circuit1", 11},
    {"model line with three commas",
     kBase + "def=D\\nodes \\model1\nModelFile1=$D/models.lib,a,b,c", 23},
    {"circuit line with three commas",
     kBase + "def=X\\nodes \\circuit1\nCircuitFile1=$D/circuits.lib,a,b,c", 23},
    {"model file not found", kBase + "def=D\\nodes \\model1\nModelFile1=$D/gone.lib", 16},
    {"optional model file not found", kBase + "def=D\\nodes \\#model1\nModelFile1=$D/gone.lib", 16},
    {"model file without models", kBase + "def=D\\nodes \\model1\nModelFile1=$D/empty.lib", 13},
    {"optional model file without models",
     kBase + "def=D\\nodes \\#model1\nModelFile1=$D/empty.lib", 13},
    {"circuit file without subcircuits",
     kBase + "def=X\\nodes \\#circuit1\nCircuitFile1=$D/models.lib", 14},
    {"model and circuit found",
     kBase +
         "def=X\\nodes \\model \\circuit2\nModelFile=$D/models.lib\nCircuitFile2=$D/circuits.lib",
     0},
    {"bare library name found in the program directory",
     kBase + "def=D\\nodes \\model1\nModelFile1=models.lib", 0},
    {"the first failing reference decides", kBase + "def=R\\string1 \\value1 \\nodes\nValue1=a",
     19},
};

// The cases share one library holding the built-ins, which the duplicate-name case relies on. Each
// case gets a new definition, so nothing parsed earlier can leak into the next.
TEST_F(LoaderTest, Codes) {
    for (const auto& c : kCodeCases) {
        TComponentDef def;
        EXPECT_EQ(Load(c.body, def), c.code) << c.what;
    }
}

// Parameters come out in the order of the references in the def text, not by their numbers: value2
// is first and value1 last. The six references give five parameters because the nodes reference
// has no entry of its own.
TEST_F(LoaderTest, ParameterDefinitions) {
    TComponentDef def;
    ASSERT_EQ(Load(kBase + "def=Q\\nodes \\value2 \\#string \\model1 \\#circuit3 x\\value1\n"
                           "Value2=Resistance,Ohm,,x\nString=Text,pre\n"
                           "ModelFile1=$D/models.lib,,suf\nCircuitFile3=$D/circuits.lib\n"
                           "Value1=Gain,",
                   def),
              0);
    // The text is kept as written, with the references, the optional marks and the literal x still
    // in it, since the netlist line is later built from it.
    EXPECT_EQ(def.Parameters.DefText, "Q\\nodes \\value2 \\#string \\model1 \\#circuit3 x\\value1");
    const auto& p = def.Parameters.Params;
    ASSERT_EQ(p.size(), 5u);

    EXPECT_EQ(p[0].Kind, pkValue);
    EXPECT_FALSE(p[0].Optional);
    EXPECT_EQ(p[0].Label, "Resistance");
    EXPECT_EQ(p[0].Unit, "Ohm");
    // The fields of a value entry are label, unit, prefix and suffix. The empty third field of
    // "Resistance,Ohm,,x" gives no prefix at all rather than an empty one, and x still counts as
    // the fourth.
    EXPECT_EQ(p[0].Prefix, std::nullopt);
    EXPECT_EQ(p[0].Suffix, "x");

    EXPECT_EQ(p[1].Kind, pkString);
    EXPECT_TRUE(p[1].Optional);
    EXPECT_EQ(p[1].Label, "Text");
    // A string entry has no unit, so its second field is already the prefix.
    EXPECT_EQ(p[1].Prefix, "pre");
    EXPECT_EQ(p[1].Suffix, std::nullopt);

    EXPECT_EQ(p[2].Kind, pkModel);
    EXPECT_EQ(p[2].LibraryFile, dir_.File("models.lib"));
    // A required model defaults to the first name in its file, D1N here and not D2N.
    EXPECT_EQ(p[2].DefaultName, "D1N");
    EXPECT_EQ(p[2].Prefix, std::nullopt);
    EXPECT_EQ(p[2].Suffix, "suf");

    EXPECT_EQ(p[3].Kind, pkCircuit);
    EXPECT_TRUE(p[3].Optional);
    EXPECT_EQ(p[3].LibraryFile, dir_.File("circuits.lib"));
    EXPECT_EQ(p[3].DefaultName, "<none>");

    EXPECT_EQ(p[4].Label, "Gain");
    // The trailing comma in "Gain," satisfies the rule that a value entry has at least one comma,
    // while the empty unit behind it counts as absent.
    EXPECT_EQ(p[4].Unit, std::nullopt);
}

TEST_F(LoaderTest, LongLibraryPathIsAccepted) {
    const std::string sub = std::string(60, 'd') + "/" + std::string(60, 'e');
    const std::string file = dir_.Write(sub + "/long-library-file-name.lib", ".model LONGD D\n");
    // The two directory names alone take 121 characters with the slash between them. The check
    // keeps the test meaningful if the names are ever shortened, as a short path would prove
    // nothing.
    ASSERT_GT(file.size(), 120u);
    TComponentDef def;
    ASSERT_EQ(Load(kBase + "def=D\\nodes \\model1\nModelFile1=" + file + ",pre", def), 0);
    EXPECT_EQ(def.Parameters.Params[0].LibraryFile, file);
    EXPECT_EQ(def.Parameters.Params[0].Prefix, "pre");
    EXPECT_EQ(def.Parameters.Params[0].DefaultName, "LONGD");
}

// Follows one component from the INI file through the loader into the library. Line1 lists nine
// points, and each neighbouring pair becomes a segment, which gives eight lines.
TEST_F(LoaderTest, ResistorExample) {
    WriteIni("[MAIN]\nKOMPONENTS=RES\n[RES]\nName=&Resistor\nNodes=0,0/0,40\n"
             "Line1=0,0/0,10/5,12/-5,16/5,20/-5,24/5,28/0,30/0,40\n"
             "def=R\\nodes \\value1\nValue1=Resistance,Ohm\n");
    // The sink has to exist before the loading starts, or a box raised by the loader would not be
    // recorded.
    test::RecordingMessageSink boxes;
    LoadComponentLibrary();
    EXPECT_TRUE(boxes.boxes.empty());
    // Four built-ins and the resistor, which therefore sits at position 4.
    ASSERT_EQ(ComponentLibrary.Count(), 5u);
    const TComponentDef& r = ComponentLibrary.At(4);
    EXPECT_EQ(r.Name, "&Resistor");
    // Sizes count both end coordinates: x runs from -5 to 5, giving 11, and y from 0 to 40, giving
    // 41.
    EXPECT_EQ(r.Symbol.Width, 11);
    EXPECT_EQ(r.Symbol.Height, 41);
    // The centre is the lower bound plus half the size, rounded down: (-5 + 5, 0 + 20) = (0, 20).
    // Subtracting it moves the pins from y 0 and 40 to -20 and 20.
    EXPECT_EQ(r.Symbol.NodePoints, (std::vector<TPoint>{{0, -20}, {0, 20}}));
    ASSERT_EQ(r.Symbol.Lines.size(), 8u);
    // The second segment ran from 0,10 to 5,12 and has moved up by the same 20 as the pins.
    EXPECT_EQ(r.Symbol.Lines[1].X1, 0);
    EXPECT_EQ(r.Symbol.Lines[1].Y1, -10);
    EXPECT_EQ(r.Symbol.Lines[1].X2, 5);
    EXPECT_EQ(r.Symbol.Lines[1].Y2, -8);
    EXPECT_TRUE(r.Symbol.Arcs.empty());
    EXPECT_EQ(r.Parameters.DefText->front(), 'R');
    ASSERT_EQ(r.Parameters.Params.size(), 1u);
    EXPECT_EQ(r.Parameters.Params[0].Kind, pkValue);
    EXPECT_EQ(r.Parameters.Params[0].Label, "Resistance");
    EXPECT_EQ(r.Parameters.Params[0].Unit, "Ohm");
    EXPECT_FALSE(r.Parameters.Params[0].Prefix);
    EXPECT_FALSE(r.Parameters.Params[0].Suffix);
}

// Blanks around the names in the list are dropped, but the empty entry between the two commas ends
// it. Section B has a single node and would raise a third box if it were read, so the two boxes
// prove that it is not.
TEST_F(LoaderTest, ListAndBoxes) {
    WriteIni("[MAIN]\nKOMPONENTS= A , ONE, A2 ,,B\n"
             "[A]\nName=&Alpha\nNodes=0,0/0,10\ndef=A\\nodes\n"
             "[ONE]\nName=&One\nNodes=0,0\ndef=A\\nodes\n"
             "[A2]\nName=&ALPHA\nNodes=0,0/0,10\ndef=A\\nodes\n"
             "[B]\nName=&Beta\nNodes=0,0\n");
    test::RecordingMessageSink boxes;
    LoadComponentLibrary();
    ASSERT_EQ(ComponentLibrary.Count(), 5u);
    // A failing component is passed over without stopping the loading or leaving a hole in the
    // library.
    EXPECT_EQ(ComponentLibrary.At(4).Name, "&Alpha");
    ASSERT_EQ(boxes.boxes.size(), 2u);
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.title, "Initialisation Error");
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
    }
    // The boxes come in list order and name the section, not the component's display name.
    EXPECT_EQ(boxes.boxes[0].text,
              "Komponent has only one node : ONE.\rThis komponent will be ignored.");
    // Names are compared without regard to case, so &ALPHA collides with &Alpha, which was loaded
    // before it. The earlier one stays.
    EXPECT_EQ(boxes.boxes[1].text,
              "Duplicate name for komponent : A2.\rThis komponent will be ignored.");

    // Loading again starts from the built-ins.
    LoadComponentLibrary();
    // Had the first load's entries been kept, the count would have grown or &Alpha would have been
    // refused as its own duplicate. Either way the library would no longer match the INI file.
    EXPECT_EQ(ComponentLibrary.Count(), 5u);
}

// A missing list key and a missing INI file are both treated as an empty list: the built-ins
// remain and no box appears.
TEST_F(LoaderTest, MissingListGivesTheBuiltIns) {
    WriteIni("[MAIN]\nAUTOFOCUS=OFF\n");
    test::RecordingMessageSink boxes;
    LoadComponentLibrary();
    EXPECT_EQ(ComponentLibrary.Count(), 4u);
    EXPECT_TRUE(boxes.boxes.empty());
    // The first load has shown that the file was readable, so deleting it now tests the second
    // case in the same directory.
    std::remove(Settings.IniPath.c_str());
    LoadComponentLibrary();
    EXPECT_EQ(ComponentLibrary.Count(), 4u);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The message is the text for the code, the section name and a common ending. Codes 8 and 15 share
// their text with the unknown code 99. The comparison is letter for letter, so the spelling and
// the carriage returns are part of what is fixed here.
TEST(ComponentErrorText, EveryCode) {
    const std::pair<int, const char*> texts[] = {
        {1, "Komponent has no name : "},
        {2, "Komponent has no node : "},
        {3, "Komponent has only one node : "},
        {4, "Duplicate name for komponent : "},
        {5, "Invalid character in \"nodes\" defenition of "},
        {6, "Invalid character in \"line\" defenition of "},
        {7, "Invalid character in \"arc\" defenition of "},
        {8, "Not defined error in "},
        {9, "No defenition given for komponent "},
        {10, "Model parameter specified in the 'def=' entry is not assigned a modelfile.\r"
             "Komponent : "},
        {11, "Circuit parameter specified in the 'def=' entry is not assigned a circuitfile.\r"
             "Komponent : "},
        {12, "Invalid parameter in 'def=' entry of komponent "},
        {13, "The model file of the following component doesn't contain any models : "},
        {14, "The circuit file of the following component doesn't contain any curcuits : "},
        {15, "Not defined error in "},
        {16, "Library file (for circuit or model parameter) of the following component is not "
             "found :\r"},
        {17, "Value parameter specified in the 'def=' entry is not defined.\rKomponent : "},
        {18, "The 'ValueXX=' entry is invalid in komponent "},
        {19, "String parameter specified in \"def\" entry is not defined.\rKomponent : "},
        {20, "Theire is more than one node parameter in the definition of "},
        {21, "Theire is no node parameter in the defenition of "},
        {22, "The 'StringXX=' entry is invalid in komponent "},
        {23, "The 'ModelXX=' entry is invalid in komponent "},
        {99, "Not defined error in "},
    };
    for (const auto& [code, text] : texts)
        EXPECT_EQ(ComponentErrorText(code, "SEC"),
                  std::string(text) + "SEC.\rThis komponent will be ignored.")
            << code;
}

// The order of the names matters, since the definitions are appended in this order and fill the
// first four library positions. None of them has a def text or parameters, unlike a component
// loaded from a file.
TEST(BuiltinDefinitions, SizesAndPins) {
    auto defs = MakeBuiltinDefinitions();
    ASSERT_EQ(defs.size(), 4u);
    const char* names[] = {"&V-Meter", "&A-Meter", "&Ground", "&Subcircuit"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(defs[i]->Name, names[i]);
        EXPECT_FALSE(defs[i]->Parameters.DefText);
        EXPECT_TRUE(defs[i]->Parameters.Params.empty());
        EXPECT_TRUE(defs[i]->Symbol.Arcs.empty());
    }
    // Both meters share the same frame. It spans x 0 to 28 and y 0 to 60 before centring, so the
    // centre is (14, 30).
    for (std::size_t i = 0; i < 2; ++i) {
        const TSymbol& s = defs[i]->Symbol;
        EXPECT_EQ(s.Width, 29);
        EXPECT_EQ(s.Height, 61);
        EXPECT_EQ(s.NodePoints, (std::vector<TPoint>{{0, -30}, {0, 30}}));
        // The box's first side, 0,15-28,15 before centring.
        EXPECT_EQ(s.Lines[0].X1, -14);
        EXPECT_EQ(s.Lines[0].Y1, -15);
        EXPECT_EQ(s.Lines[0].X2, 14);
    }
    EXPECT_EQ(defs[0]->Symbol.Lines.size(), 21u);
    EXPECT_EQ(defs[1]->Symbol.Lines.size(), 22u);
    // The letter follows the needle: V's first stroke, A's bar.
    EXPECT_EQ(defs[0]->Symbol.Lines[10].X1, 10 - 14);
    // The expected value is written as the uncentred coordinate minus the centre, which makes it
    // comparable with the drawing data: 22 - 30 = -8.
    EXPECT_EQ(defs[1]->Symbol.Lines[12].Y1, 22 - 30);
    const TSymbol& g = defs[2]->Symbol;
    EXPECT_EQ(g.Width, 21);
    EXPECT_EQ(g.Height, 21);
    // One pin is enough for a built-in, whereas a section read from the INI file would be refused
    // with code 3.
    EXPECT_EQ(g.NodePoints, (std::vector<TPoint>{{0, 10}}));
    EXPECT_EQ(g.Lines.size(), 5u);
    const TSymbol& sub = defs[3]->Symbol;
    // With no lines, arcs or pins there is no extent, and the size is 0. A symbol with a single
    // point would already measure 1, because both ends are counted.
    EXPECT_EQ(sub.Width, 0);
    EXPECT_EQ(sub.Height, 0);
    EXPECT_TRUE(sub.Lines.empty());
    EXPECT_TRUE(sub.NodePoints.empty());
}

// The start and end of an arc are stored as offsets from its centre, at ten times the radius, so
// that rounding to whole numbers costs little direction.
TEST(SymbolGeometry, ArcEndVectors) {
    struct ArcCase {
        std::int16_t r, a1, a2, sx, sy, ex, ey;
    };
    // For radius 10 and 45 degrees, 100 times 0.7071 is 70.71 and rounds to 71 in both directions.
    // For radius 3 and 30 degrees, 30 times 0.866 is 25.98 and rounds to 26. Angles may be
    // negative or a full turn, and a negative radius points the offset the opposite way.
    const ArcCase cases[] = {
        {5, 0, 180, 50, 0, -50, 0},   {10, 45, 90, 71, 71, 0, 100},
        {3, 30, -90, 26, 15, 0, -30}, {7, 360, 270, 70, 0, 0, -70},
        {-2, 0, 90, -20, 0, 0, -20},  {3276, 0, 180, 32760, 0, -32760, 0},
    };
    for (const auto& c : cases) {
        auto arc = MakeSymbolArc(1, 2, c.r, c.a1, c.a2);
        ASSERT_TRUE(arc);
        EXPECT_EQ(arc->StartX, c.sx) << c.r << " " << c.a1;
        EXPECT_EQ(arc->StartY, c.sy) << c.r << " " << c.a1;
        EXPECT_EQ(arc->EndX, c.ex) << c.r << " " << c.a2;
        EXPECT_EQ(arc->EndY, c.ey) << c.r << " " << c.a2;
    }
    // Ten times 3277 is 32770, which no longer fits 16 bits on either side of zero, so no arc is
    // returned. Callers must test the result before using it.
    EXPECT_FALSE(MakeSymbolArc(0, 0, 3277, 0, 0));
    EXPECT_FALSE(MakeSymbolArc(0, 0, -3277, 0, 0));
}

// The bounds take in the whole circle of an arc, not just the part drawn. A quarter from 0 to 90
// degrees would not reach x -10, yet the width counts from there.
TEST_F(LoaderTest, CentringWidensByArcsLinesAndPins) {
    TComponentDef def;
    // The arc's circle reaches x -10 and y 30; the line reaches x 25.
    ASSERT_EQ(Load("Name=&P\nNodes=0,0/0,20\nLine1=0,0/25,0\nArc1=0,20,10,0,90\ndef=P\\nodes", def),
              0);
    const TSymbol& s = def.Symbol;
    EXPECT_EQ(s.Width, 36);  // -10 .. 25
    EXPECT_EQ(s.Height, 31); // 0 .. 30
    // Centre (-10 + 18, 0 + 15) = (8, 15).
    EXPECT_EQ(s.NodePoints, (std::vector<TPoint>{{-8, -15}, {-8, 5}}));
    // The arc's centre moves like a point: (0, 20) minus (8, 15) is (-8, 5).
    EXPECT_EQ(s.Arcs[0].CenterX, -8);
    EXPECT_EQ(s.Arcs[0].CenterY, 5);
    EXPECT_EQ(s.Arcs[0].StartX, 100) << "centring keeps the end offsets";
    EXPECT_EQ(s.Arcs[0].EndY, 100);
    EXPECT_EQ(s.Lines[0].X2, 17);
}

// Definitions built in code skip the INI parsing but get the same centring and the same size limit
// before they enter the library.
TEST_F(LoaderTest, GeneratedDefinitionIsCentredAndAppended) {
    // The symbol of a four-pin subcircuit before centring.
    auto def = std::make_unique<TComponentDef>();
    def->Name = " Subcircuit4";
    def->Symbol.Lines = {{20, 0, 20, 30}, {20, 30, 50, 30}, {50, 30, 50, 0},  {50, 0, 20, 0},
                         {0, 10, 20, 10}, {0, 20, 20, 20},  {50, 20, 70, 20}, {50, 10, 70, 10}};
    def->Symbol.Arcs = {*MakeSymbolArc(35, 0, 5, 0, 180)};
    def->Symbol.NodePoints = {{0, 10}, {0, 20}, {70, 20}, {70, 10}};
    def->Parameters.DefText = "X \\nodes \\circuit";
    // Fixes the offsets at ten times the radius of 5, so the arc is known to be well formed before
    // it is handed over.
    ASSERT_EQ(def->Symbol.Arcs[0].StartX, 50);
    ASSERT_EQ(def->Symbol.Arcs[0].EndX, -50);

    const std::size_t before = ComponentLibrary.Count();
    // The return value is the position of the new entry, which equals the count before the call.
    // The count must be read first, and the definition is given away by the move.
    EXPECT_EQ(AppendGeneratedDefinition(std::move(def)), static_cast<int>(before));
    ASSERT_EQ(ComponentLibrary.Count(), before + 1);
    const TSymbol& s = ComponentLibrary.At(before).Symbol;
    EXPECT_EQ(s.Width, 71);  // 0 .. 70
    EXPECT_EQ(s.Height, 36); // -5 (the notch) .. 30
    // The centre is (0 + 35, -5 + 18) = (35, 13), halves rounded down, so the pin at (0, 10) goes
    // to (-35, -3) and the arc's centre at (35, 0) to (0, -13).
    EXPECT_EQ(s.NodePoints[0], (TPoint{-35, -3}));
    EXPECT_EQ(s.Arcs[0].CenterX, 0);
    EXPECT_EQ(s.Arcs[0].CenterY, -13);

    // The pins span 40001, more than a 16-bit size can hold. Such a definition and a null pointer
    // are both answered with -1, and the unchanged count shows that neither was appended.
    auto huge = std::make_unique<TComponentDef>();
    huge->Symbol.NodePoints = {{-20000, 0}, {20000, 0}};
    EXPECT_EQ(AppendGeneratedDefinition(std::move(huge)), -1);
    EXPECT_EQ(AppendGeneratedDefinition(nullptr), -1);
    EXPECT_EQ(ComponentLibrary.Count(), before + 1);
}

} // namespace
} // namespace tervan
