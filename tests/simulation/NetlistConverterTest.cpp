/*
 * Checks how a design becomes netlist text, and what the user is told when it cannot. Each test
 * builds a design in memory with TDesignBuilder, calls Finish, and then converts it in one of two
 * ways: Convert in the fixture drives TNetlistConverter directly and compares the file with the
 * converter's own text, while WriteNetlist is the outer call that adds boxes of its own. Results
 * are read as lines, refusals as recorded message boxes, which pile up until a test clears them.
 * The component library is global state, set up once for the suite and extended with test
 * definitions.
 */
#include "simulation/NetlistConverter.h"
#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/Meter.h"
#include "shell/Settings.h"
#include "simulation/DesignDocument.h"
#include "simulation/examples/DesignBuilder.h"
#include "tests/simulation/SimulationTestSupport.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/resource.h>

namespace tervan {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Splits at CR LF, and the last terminator adds no empty entry: for "A\r\nB\r\n" start goes 0, 3,
// 6 and the loop ends with two lines. Text after the last CR LF still counts as a line, and empty
// text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Every line ends in CR LF, and no CR or LF stands anywhere else.
void ExpectCrLfLines(const std::string& text) {
    // Checked first because size() - 2 would wrap around on shorter text. A failed ASSERT leaves
    // just this helper; the caller goes on.
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            // For a CR in the last place, text[i + 1] is the string's terminating null, so the
            // check fails without reading past the end.
            EXPECT_EQ(text[i + 1], '\n') << i;
        } else if (text[i] == '\n') {
            EXPECT_EQ(text[i - 1], '\r') << i;
        }
    }
}

// The definitions the shipped library does not have: references with
// prefixes and suffixes, an optional model, a model file that has gone.
void AddTestDefinitions() {
    // The static initializer runs on the first call alone, so calling this again does not append
    // the definitions to the global library twice.
    static const bool added = [] {
        auto def = [](const char* name, const char* defText, std::vector<TParamDef> params) {
            auto d = std::make_unique<TComponentDef>();
            d->Name = name;
            d->Symbol.Width = 11;
            d->Symbol.Height = 61;
            d->Symbol.NodePoints = {{0, 30}, {0, -30}};
            d->Parameters.DefText = defText;
            d->Parameters.Params = std::move(params);
            ComponentLibrary.Append(std::move(d));
        };
        TParamDef value;
        value.Kind = pkValue;
        value.Prefix = "PRE";
        value.Suffix = "SUF";
        TParamDef model;
        model.Kind = pkModel;
        model.Optional = true;
        model.Prefix = "MP";
        model.LibraryFile = Settings.ProgramDir + "diodes.lib";
        model.DefaultName = "<none>";
        TParamDef text;
        text.Kind = pkString;
        text.Suffix = "S";
        def("Test &prefixed", "W\\nodes \\value \\#model \\string end", {value, model, text});
        TParamDef gone;
        gone.Kind = pkModel;
        gone.LibraryFile = "/nonexistent/gone.lib";
        gone.DefaultName = "GONE1";
        // The test places this one without values, so the default name is used. The missing model
        // file must neither stop the conversion nor show a box.
        def("Test &gone", "G\\nodes \\model", {gone});
        return true;
    }();
    (void)added;
}

class NetlistConverterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        test::UseShippedLibrary();
        AddTestDefinitions();
    }

    // Converts with the recorded progress; the netlist text, or none after a box.
    std::optional<std::string> Convert(const TDesignDocument& doc) {
        // The name is fixed, so a later call in the same test writes to the same file. Tests that
        // look for a leftover or an old design.INP rely on it.
        const std::string path = dir.File("design.INP");
        std::unique_ptr<TNetlistConverter> converter =
            TNetlistConverter::Create(path, doc.Design, doc.Analyses,
                                      [this](const std::string& caption, std::uint16_t total) {
                                          // The recorder is given away in the returned unique_ptr
                                          // and cannot be asked afterwards, so it writes into the
                                          // fixture's vector through a reference.
                                          struct Recorder : TProgress {
                                              explicit Recorder(std::vector<int>& s) : steps(s) {}
                                              void SetProgress(std::uint16_t done) override {
                                                  steps.push_back(done);
                                              }
                                              std::vector<int>& steps;
                                          };
                                          progressCaption = caption;
                                          progressTotal = total;
                                          return std::make_unique<Recorder>(steps);
                                      });
        if (!converter || !converter->Convert())
            return std::nullopt;
        // Read while the converter still exists: the file must be complete when Convert returns,
        // not just after the converter is destroyed.
        EXPECT_EQ(test::TempDir::Read(path), converter->Text());
        ExpectCrLfLines(converter->Text());
        return converter->Text();
    }

    test::TempDir dir;
    test::RecordingMessageSink boxes;
    std::string progressCaption;
    // No uint16_t total can be -1, so this value shows that the progress factory was not called.
    int progressTotal = -1;
    // Convert appends here and does not clear it, so the steps have to be compared after a test's
    // first conversion.
    std::vector<int> steps;
};

TEST_F(NetlistConverterTest, WritesTheSectionsInOrder) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    TComponent* r1 = b.Place("&Resistor", {0, 0}, {"1K"});
    TComponent* g1 = b.PlaceGround({0, -70});
    // The ground's net is written as 0. The resistor's other pin is alone on its net and gets
    // number 1, hence R1 1 0 1K below.
    b.Wire(r1, 1, g1, 0);
    b.Finish();
    doc.Design.Title = "Divider";
    const auto text = Convert(doc);
    ASSERT_TRUE(text);
    EXPECT_THAT(Lines(*text), ElementsAre("Divider", "R1 1 0 1K", ".PRINT AC", ".AC DEC 100 1 1000",
                                          ".WIDTH OUT=80", ".END"));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(progressCaption, "Converting...");
    EXPECT_EQ(progressTotal, 3);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));

    // A missing title and an empty one are different states of the optional, and both must give
    // the substitute, since a netlist's first line is its title.
    for (const std::optional<std::string>& title :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        doc.Design.Title = title;
        EXPECT_EQ(Lines(*Convert(doc)).front(), "No Title");
    }
    // A title (or anything else from a design file) cannot add a line.
    doc.Design.Title = "Title\r\n.control\nshell rm -rf x";
    r1->Values[0] = "1K\n.endc";
    const auto lines = Lines(*Convert(doc));
    EXPECT_EQ(lines[0], "Title  .control shell rm -rf x");
    EXPECT_EQ(lines[1], "R1 1 0 1K .endc");
    // Six lines, as many as with the plain title and value above.
    EXPECT_EQ(lines.size(), 6u);
}

TEST_F(NetlistConverterTest, NoGroundNoAnalysisNoSource) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    TComponent* v1 = b.Place("&DC voltage source", {0, 0}, {"1"});
    b.Finish();
    EXPECT_FALSE(Convert(doc));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Simulation Error");
    EXPECT_EQ(boxes.boxes[0].text,
              "No ground in design. Each design must have a ground.\rSimulation halted");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Information);
    // The refusal must not leave a file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir.File("design.INP")));

    b.PlaceGround({0, -100});
    b.Finish();
    doc.Analyses.AC.Enabled = false;
    doc.Analyses.DC.Enabled = true;
    // The recorder keeps earlier boxes, so without this the count below would include the one
    // about the ground.
    boxes.Clear();
    EXPECT_FALSE(Convert(doc));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Simulation Error");
    EXPECT_EQ(boxes.boxes[0].text,
              "The DC analysis has no source.\rChoose the source in the DC analysis settings.");

    doc.Analyses.DC.Source = v1;
    boxes.Clear();
    ASSERT_TRUE(Convert(doc));
    EXPECT_TRUE(boxes.boxes.empty());

    // Deleting the source in the editor leaves the DC analysis without one.
    doc.Design.DestroyObject(v1);
    EXPECT_FALSE(Convert(doc));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_THAT(boxes.boxes[0].text, HasSubstr("has no source"));
    // A source that is not in the design is none too (its address is never followed).
    TDesignDocument other;
    doc.Analyses.DC.Source = TDesignBuilder(other).Place("&DC voltage source", {0, 0});
    boxes.Clear();
    EXPECT_FALSE(Convert(doc));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_THAT(boxes.boxes[0].text, HasSubstr("has no source"));

    // AC was switched off above, so with DC gone no analysis is left. This goes through
    // WriteNetlist, whose box has another title than the converter's.
    doc.Analyses.DC.Enabled = false;
    boxes.Clear();
    EXPECT_FALSE(WriteNetlist(doc.Design, doc.Analyses, dir.File("x.INP")));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Simmulation error");
    EXPECT_EQ(boxes.boxes[0].text,
              "Please select an analysis type before you start the simmulation.");
}

TEST_F(NetlistConverterTest, ALineForEachDefinitionKind) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    // A design without a ground is refused. This one is wired to nothing, so net 0 appears in none
    // of the lines expected below except as the value of VDUMMY1 and of other parts.
    b.PlaceGround({0, -500});
    b.Place("&Resistor", {0, 0}, {"4.7K"});
    b.Place("&Capacitor", {100, 0}, {"10U"});
    b.Place("&Inductor", {200, 0}, {"1M"});
    b.Place("&DC voltage source", {300, 0}, {"5"});
    b.Place("AC v&oltage source", {400, 0}, {"1", "90"})->Name = "V2"; // names are unique
    b.Place("&Pulse voltage source", {500, 0}, {"0", "5", "0", "1N", "1N", "1U", "2U"})->Name =
        "V3";
    b.Place("DC c&urrent source", {600, 0}, {"1M"});
    b.Place("Diod&e", {700, 0}, {"1N4148"});
    b.Place("&NPN transistor", {800, 0}, {"2N2222"});
    b.Place("PNP &transistor", {900, 0}, {"2N3906"})->Name = "Q2";
    b.Place("N-channel &MOSFET", {1000, 0}, {"2N7000"});
    b.Place("Voltage-contro&lled voltage source", {1100, 0}, {"100"});
    b.Place("Operational ampli&fier", {1200, 0}, {"OPAMP"});
    b.PlaceSubcircuit("UA741", {1300, 0})->Name = "X2";
    b.PlaceMeter(6, {1400, 0});
    // This voltmeter writes no element line but its two pins still use up nets 42 and 43. That is
    // why the numbers jump from 41 at VDUMMY1 to 44 at W1.
    b.PlaceMeter(0, {1500, 0});
    b.Place("Test &prefixed", {1600, 0}, {"5", "<none>", "txt"});
    b.Place("Test &prefixed", {1700, 0}, {"6", "1n4148"}); // the string keeps its default "0"
    b.Place("Test &gone", {1800, 0});
    ASSERT_TRUE(b.Finish());
    doc.Analyses.AC.Enabled = false;
    doc.Analyses.Tran.Enabled = true;

    const auto text = Convert(doc);
    ASSERT_TRUE(text);
    std::vector<std::string> lines = Lines(*text);
    // Unconnected parts: every pin has a net of its own, numbered in placing order.
    const std::vector<std::string> componentLines = {
        "R1 1 2 4.7K",
        "C1 3 4 10U",
        "L1 5 6 1M",
        "V1 7 8 DC 5",
        "V2 9 10 DC 0 AC 1 90",
        "V3 11 12 PULSE(0 5 0 1N 1N 1U 2U)",
        "I1 13 14 DC 1M",
        "D1 15 16 1N4148",
        "Q1 17 18 19 2N2222",
        "Q2 20 21 22 2N3906",
        "M1 23 24 25 2N7000",
        "E1 26 27 28 29 100",
        "X1 30 31 32 33 34 OPAMP",
        "X2  35 36 37 38 39 UA741",
        "VDUMMY1  40 41 0",
        "W1 44 45 PRE 5SUF   txtS  END",
        "W2 46 47 PRE 6SUF  MP 1n4148 0S  END",
        "G1 48 49 GONE1",
    };
    for (const std::string& line : componentLines)
        EXPECT_THAT(lines, ::testing::Contains(line)) << *text;
    // Component lines follow the models, in Objects order.
    const auto first = std::find(lines.begin(), lines.end(), componentLines.front());
    ASSERT_NE(first, lines.end());
    // Walks both lists in step, so a foreign line between two components fails as well as a wrong
    // order.
    EXPECT_TRUE(std::equal(componentLines.begin(), componentLines.end(), first));
    // The print line must follow the last component directly. The ammeter is named by its source,
    // the voltmeter by its two nets.
    EXPECT_EQ(*(first + static_cast<std::ptrdiff_t>(componentLines.size())),
              ".PRINT TRAN I(VDUMMY1) V(42,43)");

    // Models and subcircuits: each once, in the order of first use; the
    // second 1N4148 (written in other case) and the second UA741 copy nothing.
    std::vector<std::string> heads;
    // The search for the closing space starts at 8, past the space behind the keyword in both
    // forms: .model 1N4148 is cut at 13. A one-letter model name, which stands at 7, would still
    // be cut correctly.
    for (const std::string& line : lines) {
        if (line.starts_with(".model ") || line.starts_with(".subckt "))
            heads.push_back(line.substr(0, line.find(' ', 8)));
    }
    // .model DCLAMP comes after each of the two .subckt heads: it is copied along with each
    // subcircuit and not dropped as a repeat.
    EXPECT_THAT(heads,
                ElementsAre(".model 1N4148", ".model 2N2222", ".model 2N3906", ".model 2N7000",
                            ".subckt OPAMP", ".model DCLAMP", ".subckt UA741", ".model DCLAMP"));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(NetlistConverterTest, MetersAndAnalysisLines) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    TComponent* v1 = b.Place("&DC voltage source", {0, 0}, {"5"});
    TComponent* g1 = b.PlaceGround({0, -70});
    TMeter* onGround = b.PlaceMeter(0, {100, 0});
    TMeter* shorted = b.PlaceMeter(3, {200, 0});
    TMeter* across = b.PlaceMeter(4, {300, 200});
    TMeter* amps = b.PlaceMeter(11, {400, 0});
    b.Wire(v1, 1, g1, 0);
    // One pin on ground and one on the source's upper net: such a meter is printed with a single
    // net, V(top), although its first pin is the grounded one.
    b.Wire(onGround, 0, v1, 1);
    b.Wire(onGround, 1, v1, 0);
    // Both pins on one net leave nothing to measure, so this meter must not show up in the print
    // line.
    b.Wire(shorted, 0, shorted, 1);
    // Pin 0 stays unwired and so has a net of its own, which gives the form with two nets.
    b.Wire(across, 1, v1, 0);
    ASSERT_TRUE(b.Finish());
    const std::uint16_t top = v1->Pins[0].Number;
    const std::uint16_t low = across->Pins[0].Number;
    // If this net were the ground, the meter would be printed with one net and the expected text
    // below would be wrong.
    ASSERT_NE(low, 0);

    struct Case {
        bool ac, dc, tran;
        const char* print;
        const char* analysis;
    };
    // The items follow the order in which the meters were placed, with the shorted one left out.
    // They are the same for the three analyses; just the word after .PRINT changes.
    const std::string items = " V(" + std::to_string(top) + ") VP(" + std::to_string(low) + "," +
                              std::to_string(top) + ") IDB(VDUMMY1)";
    const Case cases[] = {
        {true, false, false, " AC", ".AC DEC 100 1 1000"},
        {false, true, false, " DC", ".DC V1 0 10 1"},
        {false, false, true, " TRAN", ".TRAN 10 1000  "},
    };
    doc.Analyses.DC.Source = v1;
    for (const Case& c : cases) {
        doc.Analyses.AC.Enabled = c.ac;
        doc.Analyses.DC.Enabled = c.dc;
        doc.Analyses.Tran.Enabled = c.tran;
        const auto text = Convert(doc);
        ASSERT_TRUE(text) << c.print;
        const std::vector<std::string> lines = Lines(*text);
        // Keeps the unsigned subtractions below from wrapping around.
        ASSERT_GE(lines.size(), 4u);
        // Counted from the end, because the component and model lines before vary: .PRINT, the
        // analysis, .WIDTH and .END are the last four.
        EXPECT_EQ(lines[lines.size() - 4], std::string(".PRINT") + c.print + items);
        EXPECT_EQ(lines[lines.size() - 3], c.analysis);
        // Voltmeters write no line; the ammeter is a zero-volt source.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.starts_with("VSTAT"); }),
                  0);
        EXPECT_THAT(lines, ::testing::Contains(::testing::StartsWith("VDUMMY1  ")));
    }
    (void)amps;
}

TEST_F(NetlistConverterTest, FileFailures) {
    TDesignDocument doc;
    TDesignBuilder b(doc);
    // Enough parts to pass the 300-byte limit set below: the shortest line, R1 1 2 1K with CR LF,
    // has 11 bytes, so 60 of them need at least 660.
    for (int i = 0; i < 60; ++i)
        b.Place("&Resistor", {static_cast<std::int16_t>(i * 40), 0}, {"1K"});
    b.PlaceGround({0, -100});
    b.Finish();

    EXPECT_EQ(TNetlistConverter::Create(dir.File("no/dir/x.INP"), doc.Design, doc.Analyses),
              nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "IO Error");
    boxes.Clear();
    EXPECT_FALSE(WriteNetlist(doc.Design, doc.Analyses, dir.File("no/dir/x.INP")));
    // The first box is the IO error that Create shows itself; WriteNetlist adds the second when it
    // gets no converter.
    ASSERT_EQ(boxes.boxes.size(), 2u);
    EXPECT_EQ(boxes.boxes[1].title, "Simmulation error");
    EXPECT_EQ(boxes.boxes[1].text, "Could not create the convert object");

    // A full disk: the old netlist stays as it was.
    const std::string path = dir.Write("full.INP", "old netlist");
    boxes.Clear();
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, much as on a full disk.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Lowering the soft limit alone lets the test raise it again without special rights.
    small.rlim_cur = 300;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::optional<std::string> written = WriteNetlist(doc.Design, doc.Analyses, path);
    // The limit holds for the whole process, so it is lifted before the checks, whose own output
    // may go to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(written);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Disk Write Error");
    EXPECT_EQ(test::TempDir::Read(path), "old netlist");

    boxes.Clear();
    // The same call succeeds once the limit is gone, so the failed attempt left nothing in the
    // way. Resistor n has nets 2n - 1 and 2n, hence 119 and 120 for R60.
    EXPECT_EQ(WriteNetlist(doc.Design, doc.Analyses, path), path);
    EXPECT_THAT(test::TempDir::Read(path), HasSubstr("R60 119 120 1K\r\n"));
    EXPECT_TRUE(boxes.boxes.empty());

    // The netlist never replaces the design itself.
    doc.Design.FileName = dir.Write("same.gef", "the design");
    boxes.Clear();
    // The extra /./ makes the two paths differ as strings, so comparing the text alone would miss
    // that they name one file.
    EXPECT_FALSE(WriteNetlist(doc.Design, doc.Analyses, dir.Path() + "/./same.gef"));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Simmulation error");
    EXPECT_EQ(test::TempDir::Read(doc.Design.FileName), "the design");

    // Just the last extension is replaced, so .v2 stays. In the second path the dot belongs to a
    // directory, so the extension is appended to amp.
    EXPECT_EQ(NetlistPathFor("/home/u/amp.v2.gef"), "/home/u/amp.v2." + Settings.InputExt);
    EXPECT_EQ(NetlistPathFor("/home/u/.local/amp"), "/home/u/.local/amp." + Settings.InputExt);
}

} // namespace
} // namespace tervan

namespace tervan {
namespace {

// The simulator refuses two elements of one name with an error far from its
// cause; the converter stops at the second one and names it.
TEST_F(NetlistConverterTest, TwoElementsOfOneNameAreRefused) {
    struct Case {
        const char* first;
        const char* second;
        bool ammeter; // the second is an ammeter's zero-volt source
    };
    // The second case shows that names are compared without regard to case, the third that an
    // ammeter shares its names with the voltage sources.
    const Case cases[] = {{"R1", "R1", false}, {"R1", "r1", false}, {"V1", "V1", true}};
    for (const Case& c : cases) {
        TDesignDocument doc;
        TDesignBuilder b(doc);
        const char* kind = c.ammeter ? "&DC voltage source" : "&Resistor";
        b.Place(kind, {0, 0}, {"1"})->Name = c.first;
        TComponent* second = c.ammeter ? b.PlaceMeter(6, {100, 0}) : b.Place(kind, {100, 0}, {"1"});
        second->Name = c.second;
        b.PlaceGround({0, -100});
        b.Finish();
        // The path that Convert writes to, filled beforehand to show that a refused conversion
        // leaves the earlier netlist as it was.
        const std::string path = dir.Write("design.INP", "old netlist");
        boxes.Clear();
        EXPECT_FALSE(Convert(doc)) << c.second;
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "Simulation Error");
        // The message gives the second element's name as it is spelled there, so the mixed pair
        // reports r1 and not R1.
        EXPECT_EQ(boxes.boxes[0].text, std::string("Two components are named ") + c.second +
                                           ".\rGive one of them another name in its "
                                           "properties dialog.");
        EXPECT_EQ(test::TempDir::Read(path), "old netlist");
    }
}

} // namespace
} // namespace tervan
