/*
 * Runs the command line program as a child process on designs in a temporary directory and checks
 * exit status, both output streams and the files it writes. Designs come from three sources:
 * copies of the shipped examples, bytes written by hand, and circuits made with TDesignBuilder in
 * the test process. The JSON of the design command is compared down to the order of its keys, the
 * netlist by its text and its place. The last test gives names and titles that a netlist reader
 * could take for commands, and follows them through netlist and simulate.
 */
#include "model/Component.h"
#include "model/Meter.h"
#include "simulation/DesignDocument.h"
#include "simulation/examples/DesignBuilder.h"
#include "tests/simulation/SimulationTestSupport.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace tervan {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

// tervan-cli design and netlist, run as a user runs them.
class DesignCliTest : public ::testing::Test {
protected:
    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    // Puts the program and its directory in front of the arguments, so a test names just the
    // command and what follows it. Both streams go to files in the temporary directory and are
    // read back; the next call uses the same two files, so the text is kept in the Result.
    Result Cli(std::vector<std::string> args) {
        args.insert(args.begin(),
                    {test::ProgramDir() + "/tervan-cli", "--program-dir", test::ProgramDir()});
        Result r;
        r.status = test::RunProgram(args, dir.File("out"), dir.File("err"));
        r.out = test::TempDir::Read(dir.File("out"));
        r.err = test::TempDir::Read(dir.File("err"));
        return r;
    }
    // Works on a copy in the temporary directory, because netlist writes its output beside the
    // design and would otherwise write into the source tree.
    std::string Example(const std::string& name) {
        return dir.Write(name,
                         test::TempDir::Read(test::SourceDir() + "/share/tervan/examples/" + name));
    }
    // Json is the ordered variant, which keeps keys as they stood in the text. That lets
    // ElementsAre check their order as well; the default nlohmann type would sort them by name.
    static std::vector<std::string> Keys(const Json& object) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items())
            keys.push_back(key);
        return keys;
    }

    test::TempDir dir;
};

TEST_F(DesignCliTest, DesignPrintsTheWholeFileAsJson) {
    const std::string path = Example("diode-sweep.gef");
    const Result r = Cli({"design", path});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json j = Json::parse(r.out);
    EXPECT_THAT(Keys(j), ElementsAre("title", "fileName", "zoom", "scroll", "ac", "dc", "tran",
                                     "nextNode", "selectedCount", "nodes", "objects"));
    EXPECT_EQ(j["title"], "Diode characteristic (DC sweep)");
    EXPECT_EQ(j["fileName"], path);
    EXPECT_EQ(j["zoom"], 100);
    EXPECT_THAT(Keys(j["scroll"]), ElementsAre("xPos", "xRange", "yPos", "yRange"));
    EXPECT_THAT(Keys(j["ac"]), ElementsAre("enabled", "sweepType", "points", "start", "stop"));
    // The source is an index into objects, here 0 for the voltage source checked below, not a
    // name.
    EXPECT_EQ(j["dc"], Json::parse(R"({"enabled":true,"source":0,"step":"0.05","start":"0",
                                       "stop":"5"})"));
    // The two empty times are printed as null, not as empty strings.
    EXPECT_EQ(j["tran"], Json::parse(R"({"enabled":false,"printStep":"10","stopTime":"1000",
                                         "noPrintTime":null,"stepCeiling":null})"));
    EXPECT_EQ(j["selectedCount"], 0);

    const Json& node = j["nodes"][0];
    EXPECT_THAT(Keys(node), ElementsAre("state", "angle", "position", "number", "attached"));
    EXPECT_EQ(node["position"], Json::parse("[-100,30]"));
    // Attached holds object indices: the voltage source at 0 and the wire at 6 meet in this node.
    EXPECT_EQ(node["attached"], Json::parse("[0,6]"));

    const Json& v1 = j["objects"][0];
    EXPECT_THAT(Keys(v1), ElementsAre("kind", "state", "angle", "name", "definition", "values",
                                      "pins", "mirrored", "position"));
    EXPECT_EQ(v1["kind"], "component");
    EXPECT_EQ(v1["definition"], "&DC voltage source");
    EXPECT_EQ(v1["values"], Json::parse(R"(["0"])"));
    EXPECT_EQ(v1["pins"], Json::parse(R"([{"number":1,"node":0},{"number":0,"node":1}])"));
    const Json& meter = j["objects"][1];
    EXPECT_EQ(meter["kind"], "meter");
    EXPECT_EQ(meter["meterMode"], 6);
    EXPECT_EQ(j["objects"][4]["kind"], "ground");
    EXPECT_EQ(j["objects"][4]["name"], nullptr);
    const Json& wire = j["objects"][6];
    EXPECT_THAT(Keys(wire),
                ElementsAre("kind", "state", "angle", "number", "end1", "end2", "node1", "node2"));
    EXPECT_EQ(wire["kind"], "wire");

    const Json opamp = Json::parse(Cli({"design", Example("opamp-inverter.gef")}).out);
    EXPECT_EQ(opamp["objects"][0]["kind"], "component");
    EXPECT_EQ(opamp["objects"][0]["definition"], "Operational ampli&fier");

    // An instance of the global subcircuit file.
    test::UseShippedLibrary();
    TDesignDocument doc;
    TDesignBuilder b(doc);
    ASSERT_NE(b.PlaceSubcircuit("UA741", {0, 0}), nullptr);
    ASSERT_TRUE(b.Finish());
    ASSERT_TRUE(doc.Write(dir.File("x1.gef")));
    const Json sub = Json::parse(Cli({"design", dir.File("x1.gef")}).out);
    EXPECT_EQ(sub["objects"][0]["kind"], "subcircuit");
    // The definition printed is not the name UA741 by which the subcircuit was placed.
    EXPECT_EQ(sub["objects"][0]["definition"], " Subcircuit5");
}

TEST_F(DesignCliTest, DesignOfABadFile) {
    const Result r = Cli({"design", dir.Write("bad.gef", "not a design")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_THAT(r.err, HasSubstr("File open error: This is not a Tervan grafic editor file.\n"));
    // A file that cannot be read gives 1, a command line that lacks an argument gives 2.
    EXPECT_EQ(Cli({"design", dir.File("missing.gef")}).status, 1);
    EXPECT_EQ(Cli({"design"}).status, 2);
}

TEST_F(DesignCliTest, NetlistWritesBesideTheDesignOrWhereAsked) {
    const std::string path = Example("rc-lowpass.gef");
    Result r = Cli({"netlist", path});
    ASSERT_EQ(r.status, 0) << r.err;
    // Without -o the design's extension is replaced by INP in the same directory, and the path
    // written is the whole of the standard output.
    const std::string inp = dir.File("rc-lowpass.INP");
    EXPECT_EQ(r.out, inp + "\n");
    EXPECT_THAT(test::TempDir::Read(inp), HasSubstr("\r\n.PRINT AC VDB(4)\r\n"));

    r = Cli({"netlist", path, "-o", dir.File("other.cir")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir.File("other.cir") + "\n");
    EXPECT_EQ(test::TempDir::Read(dir.File("other.cir")), test::TempDir::Read(inp));

    EXPECT_EQ(Cli({"netlist"}).status, 2);
    EXPECT_EQ(Cli({"netlist", path, "-o"}).status, 2);
    EXPECT_EQ(Cli({"netlist", path, "extra"}).status, 2);
}

TEST_F(DesignCliTest, NetlistFailuresExitWithOne) {
    const std::string bytes =
        test::TempDir::Read(test::SourceDir() + "/share/tervan/examples/rc-lowpass.gef");
    // Three bytes short, the file has a good header but ends inside its last record, so it is
    // refused as corrupted and no netlist appears.
    Result r = Cli({"netlist", dir.Write("cut.gef", bytes.substr(0, bytes.size() - 3))});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("File open error: This is not a Tervan file, or the file is "
                                 "corupted.\n"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("cut.INP")));

    // An empty design: no ground.
    const std::string noGround = dir.Write("empty.gef", [] {
        // The pieces with zero bytes are given their length, since a literal taken as a plain C
        // string would end at the first zero. The digits stand in literals of their own because a
        // hex escape would swallow a digit that follows it.
        std::string s = std::string("\x0A\x00", 2) + "ZET DIVUZ\x02";
        s += std::string("\x00\x00\x00\x00\x64\x00", 6) + std::string(16, '\0');
        s += std::string("\x01\x03\x00", 3) + std::string("\x03\x00", 2) + "100" +
             std::string("\x01\x00", 2) + "1" + std::string("\x04\x00", 2) + "1000";
        s += std::string("\x00\xFF\xFF\x00\x00\x00\x00\x00\x00", 9);
        s += std::string("\x00\x00\x00\x00\x00\x00\x00\x00\x00", 9);
        s += std::string("\x00\x00\x00\x00", 4);
        return s;
    }());
    r = Cli({"netlist", noGround});
    EXPECT_EQ(r.status, 1);
    // The break inside the box text arrives as the two characters backslash and r, so the message
    // stays on one line of the error output.
    EXPECT_THAT(r.err, HasSubstr("Simulation Error: No ground in design. Each design must have a "
                                 "ground.\\rSimulation halted\n"));
    EXPECT_EQ(r.out, "");
}

// A design file from elsewhere holds names and a title that the properties
// dialog would never accept; none of them may reach the netlist as anything
// but an element, the title or the print and analysis lines.
TEST_F(DesignCliTest, CraftedNamesAndTitlesNeverBecomeCommands) {
    test::UseShippedLibrary();
    // A small circuit with the crafted texts: a source, a resistor, an
    // ammeter and a ground, each name replaceable.
    auto craft = [this](const std::string& file, std::optional<std::string> title,
                        std::vector<std::optional<std::string>> names) {
        TDesignDocument doc;
        TDesignBuilder b(doc);
        TComponent* v1 = b.Place("&DC voltage source", {0, 0}, {"1"});
        TComponent* r1 = b.Place("&Resistor", {100, 0}, {"1K"});
        TMeter* a1 = b.PlaceMeter(6, {200, 0});
        TComponent* g = b.PlaceGround({0, -100});
        // These four wires close one loop from the source through resistor and ammeter to ground
        // and back, so the circuit can also be simulated.
        b.Wire(v1, 0, r1, 0);
        b.Wire(r1, 1, a1, 0);
        b.Wire(a1, 1, g, 0);
        b.Wire(v1, 1, g, 0);
        b.Finish();
        TComponent* named[] = {v1, r1, a1};
        // Names are replaced after Finish, behind the builder's back. An entry of nullopt, or one
        // past the end of the list, keeps the name the builder gave, while "" really sets an empty
        // name.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i])
                named[i]->Name = names[i];
        }
        doc.Design.Title = std::move(title);
        // A fatal assertion returns without a value, which this lambda cannot do as it returns the
        // path; hence EXPECT.
        EXPECT_TRUE(doc.Write(dir.File(file)));
        return dir.File(file);
    };

    struct Case {
        std::vector<std::optional<std::string>> names; // source, resistor, ammeter
        std::string box;                               // "" when the netlist is written
    };
    const std::string refused = "cannot be written to the netlist.";
    // Two rules show here. A resistor's name must begin with R, a source's or an ammeter's with V,
    // and beyond that first letter a name with a space or tab in it is refused too. Objects are
    // numbered from 1 in the message: the source is object 1, the resistor object 2.
    const Case cases[] = {
        {{".control", "shell touch x ;"}, "Simulation Error: The name \".control\" of object 1"},
        {{std::nullopt, ".endc"}, "Simulation Error: The name \".endc\" of object 2"},
        {{std::nullopt, "shell"}, "begin with the letter R"},
        {{std::nullopt, "*"}, refused},
        {{std::nullopt, "+"}, refused},
        {{std::nullopt, "R1 0 1 1K"}, refused},
        {{std::nullopt, ""}, refused},
        {{std::nullopt, "R1\tX"}, refused},
        {{std::nullopt, std::nullopt, "*A"}, "begin with the letter V"},
        {{std::nullopt, std::nullopt, "V .control"}, refused},
        {{"v2", "r7", "vAmp"}, ""}, // the letter in either case is fine
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const std::string path = craft("crafted.gef", "Title", c.names);
        // The same file name serves each case, so a netlist left by an earlier one would spoil the
        // checks on existence below.
        std::filesystem::remove(dir.File("crafted.INP"));
        const Result r = Cli({"netlist", path});
        if (c.box.empty()) {
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_TRUE(std::filesystem::exists(dir.File("crafted.INP")));
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr(c.box));
        EXPECT_THAT(r.err, HasSubstr(refused));
        EXPECT_FALSE(std::filesystem::exists(dir.File("crafted.INP")));
    }

    // Titles are written with a space in front when they could be read as a
    // script marker or a command.
    const std::pair<std::string, std::string> titles[] = {
        {"*ng_script", " *ng_script"},
        {".include /etc/passwd", " .include /etc/passwd"},
        {".control\nshell touch x", " .control shell touch x"},
        {" .ok", " .ok"},
        {"Plain", "Plain"},
    };
    for (const auto& [title, line] : titles) {
        const Result r = Cli({"netlist", craft("titled.gef", title, {})});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string netlist = test::TempDir::Read(dir.File("titled.INP"));
        EXPECT_EQ(netlist.substr(0, netlist.find("\r\n")), line);
    }

    // Run for real: a crafted name never reaches the simulator, and a script
    // marker title leaves the netlist a circuit that simulates.
    const std::string payload = dir.File("payload");
    // Were the second name carried out as a command, it would create the payload file. The status
    // of this run does not matter, just that the file is absent.
    Cli({"simulate", craft("run.gef", "Title", {".control", "shell touch " + payload + " ;"})});
    EXPECT_FALSE(std::filesystem::exists(payload));
    // The title alone is unusual here, so the netlist is written with its leading space and the
    // run must succeed and print its table.
    const Result run = Cli({"simulate", craft("script.gef", "*ng_script", {})});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("FREQ\tI("));
}

} // namespace
} // namespace tervan
