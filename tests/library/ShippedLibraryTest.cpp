// The shipped program directory: its component library loads without a box,
// and every model and subcircuit of its library files simulates in ngspice.

#include "library/ComponentLibrary.h"
#include "library/LibraryFile.h"
#include "library/LibraryLoader.h"
#include "platform/Environment.h"
#include "shell/SearchFile.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tervan {
namespace {

using Values = std::vector<std::optional<std::string>>;

// Loads the shipped library from a directory other than the program
// directory, so the bare library names must be found through ProgramDir.
class ShippedLibrary : public ::testing::Test {
protected:
    // The order is fixed: the settings and the working directory are saved, then changed, and the
    // library is loaded last because the loader works from the settings.
    void SetUp() override {
        saved_ = Settings;
        savedDir_ = std::filesystem::current_path();
        std::filesystem::current_path(elsewhere_.Path());
        {
            // The simulator adapter and the header file are others' to ship;
            // only the subcircuit file matters here.
            test::RecordingMessageSink settingsBoxes;
            // The inner sink takes the boxes raised while the settings are read and is gone before
            // the library loads. That keeps them out of boxes_, which the tests expect to hold
            // loading messages alone.
            InitialiseSettings(test::ProgramDir());
        }
        // A failure here ends SetUp, and the test framework then skips the test body but still
        // runs TearDown.
        ASSERT_TRUE(Settings.SubcktPath) << "the global subcircuit file is not found";
        LoadComponentLibrary();
    }
    void TearDown() override {
        ReleaseComponentLibrary();
        // The working directory is left before the members are destroyed, since elsewhere_ is
        // still the current directory up to this point.
        std::filesystem::current_path(savedDir_);
        Settings = saved_;
    }

    test::RecordingMessageSink boxes_; // installed before the loading
    test::TempDir elsewhere_;
    std::filesystem::path savedDir_;
    TSettings saved_;
};

TEST_F(ShippedLibrary, EveryComponentLoads) {
    // The text behind the check is evaluated only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(boxes_.Texts().empty()) << boxes_.Texts().front();
    const std::set<std::string> names = {"&Resistor",
                                         "&Capacitor",
                                         "&Inductor",
                                         "&DC voltage source",
                                         "AC v&oltage source",
                                         "&Pulse voltage source",
                                         "Sine &wave voltage source",
                                         "DC c&urrent source",
                                         "Diod&e",
                                         "&NPN transistor",
                                         "PNP &transistor",
                                         "N-channel &MOSFET",
                                         "P-c&hannel MOSFET",
                                         "Voltage-contro&lled voltage source",
                                         "Operational ampli&fier"};
    // Together with the name check in the loop this proves that the two sets are equal: the loader
    // refuses duplicate names, so the right count of known names leaves none out.
    ASSERT_EQ(ComponentLibrary.Count(), 4 + names.size());
    for (std::size_t i = 4; i < ComponentLibrary.Count(); ++i) {
        const TComponentDef& def = ComponentLibrary.At(i);
        EXPECT_TRUE(names.contains(def.Name)) << def.Name;
        for (const TParamDef& p : def.Parameters.Params) {
            if (p.Kind == pkModel || p.Kind == pkCircuit) {
                ASSERT_TRUE(p.LibraryFile) << def.Name;
                // Searching backwards from position 0 can match at the start alone, which makes
                // this a prefix test. It shows that the bare file name was resolved against
                // ProgramDir and not the current directory.
                EXPECT_EQ(p.LibraryFile->rfind(Settings.ProgramDir, 0), 0u) << *p.LibraryFile;
                EXPECT_TRUE(p.DefaultName && !p.DefaultName->empty()) << def.Name;
            }
        }
        // Pins lie on the grid of ten after centring.
        for (const TPoint& pin : def.Symbol.NodePoints)
            EXPECT_TRUE(pin.X % 10 == 0 && pin.Y % 10 == 0) << def.Name;
    }
}

// Writes a component line as the netlist converter does: the name, then the
// definition text after its first character, upper-cased, with the pins and
// values put in for the references.
std::string ComponentLine(const TComponentDef& def, const std::string& name,
                          const std::vector<int>& nodes, const Values& values) {
    // The first character is the element letter, which the given name already begins with. For
    // "R\nodes \value1", name R1, nodes 10 and 11 and value 1K, the line becomes "R1 10 11 1K".
    // The definition must have a non-empty def text.
    std::string text = def.Parameters.DefText->substr(1);
    // With the text in upper case, a reference can be told by its first letter. Values, prefixes
    // and suffixes are added later and keep their case.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string line = name;
    // Counts the parameters used so far. The parameter list and the values both follow the order
    // of the references, so one index serves both.
    std::size_t j = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '\\') {
            line += text[i++];
            continue;
        }
        ++i;
        if (text[i] == '#')
            ++i;
        const char kind = text[i];
        // Skips the keyword by its length: NODES 5, STRING 6, CIRCUIT 7, and 5 again for VALUE and
        // MODEL.
        i += kind == 'N' ? 5 : kind == 'S' ? 6 : kind == 'C' ? 7 : 5;
        // The number behind a keyword is dropped, as it served to find the INI key and the
        // parameters are already in order.
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        // Each node brings its own leading blank, so the reference may follow the element letter
        // directly. It has no parameter, and the index stays where it is.
        if (kind == 'N') {
            for (int n : nodes)
                line += " " + std::to_string(n);
            continue;
        }
        const TParamDef& p = def.Parameters.Params.at(j);
        const std::optional<std::string>& v = values.at(j++);
        // An absent value leaves out its prefix and suffix too. The index has already moved on, so
        // the next reference still meets its own parameter.
        if (!v || *v == "<none>")
            continue;
        // The prefix is set off by a blank, while the suffix joins the value and has the blank
        // after it.
        if (p.Prefix)
            line += *p.Prefix + " ";
        line += *v;
        if (p.Suffix)
            line += *p.Suffix + " ";
    }
    return line + "\r\n";
}

// Builds one large netlist that uses each shipped component, model and subcircuit at least once,
// then runs it in ngspice. A single faulty entry fails the whole run, and the log is printed to
// find it.
TEST_F(ShippedLibrary, EveryModelAndSubcircuitSimulates) {
    std::string ngspice = "ngspice";
    if (!SearchFile(ngspice))
        GTEST_SKIP() << "ngspice is not installed";

    // The pointers refer to entries of the global library, which must not be loaded again or
    // released while the map is in use.
    std::map<std::string, const TComponentDef*> byName;
    for (std::size_t i = 4; i < ComponentLibrary.Count(); ++i)
        byName[ComponentLibrary.At(i).Name] = &ComponentLibrary.At(i);
    std::set<std::string> used;
    // One counter per element letter keeps the names unique, as in R1, R2 and V1.
    std::map<char, int> counters;
    std::string circuit;
    // Checks the pin and value counts before writing the line, because ComponentLine relies on
    // them. A failed check leaves just this lambda, and the test goes on with the next component.
    auto place = [&](const std::string& component, const std::vector<int>& nodes,
                     const Values& values) {
        auto found = byName.find(component);
        ASSERT_NE(found, byName.end()) << component;
        const TComponentDef& def = *found->second;
        ASSERT_EQ(def.Symbol.NodePoints.size(), nodes.size()) << component;
        ASSERT_EQ(def.Parameters.Params.size(), values.size()) << component;
        used.insert(component);
        const char letter = (*def.Parameters.DefText)[0];
        circuit += ComponentLine(def, letter + std::to_string(++counters[letter]), nodes, values);
    };
    // Works for components whose first parameter is a model or circuit reference. Others have no
    // library file to return.
    auto fileOf = [&](const std::string& component) {
        return *byName.at(component)->Parameters.Params.at(0).LibraryFile;
    };

    // Supplies and the passive parts on the sources.
    place("&DC voltage source", {1, 0}, {"5"});
    // Nodes 40 and 41 supply the operational amplifiers with plus and minus 15 volts, while the
    // diodes and transistors run from the 5 volts on node 1.
    place("&DC voltage source", {40, 0}, {"15"});
    place("&DC voltage source", {41, 0}, {"-15"});
    place("AC v&oltage source", {10, 0}, {"1", std::nullopt});
    place("&Resistor", {10, 11}, {"1K"});
    place("&Capacitor", {11, 0}, {"1U"});
    place("&Inductor", {11, 0}, {"10M"});
    place("&Pulse voltage source", {12, 0}, {"0", "5", "0", "1N", "1N", "100U", "200U"});
    place("&Resistor", {12, 0}, {"1K"});
    place("Sine &wave voltage source", {13, 0}, {"0", "1", "1K", std::nullopt});
    place("&Resistor", {13, 0}, {"10K"});
    place("DC c&urrent source", {0, 14}, {"1M"});
    // Gives the source's current a path back to ground. One milliampere through 1K puts one volt
    // on node 14.
    place("&Resistor", {14, 0}, {"1K"});
    place("Voltage-contro&lled voltage source", {15, 0, 13, 0}, {"10"});
    place("&Resistor", {15, 0}, {"1K"});

    // Every model of the model files and every subcircuit of the circuit
    // files, copied in and used once.
    std::string models;
    // Starts well above the fixed nodes, so the numbers given out below cannot meet them. Node 100
    // belongs to the first diode, and the print line at the end asks for it.
    int node = 100;
    for (const std::string& m : ListModelNames(fileOf("Diod&e"))) {
        EXPECT_TRUE(CopyModel(fileOf("Diod&e"), m, models)) << m;
        place("&Resistor", {1, node}, {"1K"});
        // The node is raised after its last use, so the resistor above and the diode share it and
        // the next model gets a new one.
        place("Diod&e", {node++, 0}, {m});
    }
    for (const std::string& m : ListModelNames(fileOf("&NPN transistor"))) {
        EXPECT_TRUE(CopyModel(fileOf("&NPN transistor"), m, models)) << m;
        place("&Resistor", {1, node}, {"1K"});
        place("&Resistor", {1, node + 1}, {"100K"});
        place("&NPN transistor", {node, node + 1, 0}, {m});
        // Each transistor takes two nodes, one for the collector and one for the base, each with
        // its own resistor.
        node += 2;
    }
    for (const std::string& m : ListModelNames(fileOf("PNP &transistor"))) {
        EXPECT_TRUE(CopyModel(fileOf("PNP &transistor"), m, models)) << m;
        place("&Resistor", {node, 0}, {"1K"});
        place("&Resistor", {node + 1, 0}, {"100K"});
        // The mirror image of the NPN stage: the third pin is on the supply and the two resistors
        // go to ground.
        place("PNP &transistor", {node, node + 1, 1}, {m});
        node += 2;
    }
    for (const std::string& m : ListModelNames(fileOf("N-channel &MOSFET"))) {
        EXPECT_TRUE(CopyModel(fileOf("N-channel &MOSFET"), m, models)) << m;
        place("&Resistor", {1, node}, {"1K"});
        place("N-channel &MOSFET", {node++, 1, 0}, {m});
    }
    for (const std::string& m : ListModelNames(fileOf("P-c&hannel MOSFET"))) {
        EXPECT_TRUE(CopyModel(fileOf("P-c&hannel MOSFET"), m, models)) << m;
        place("&Resistor", {node, 0}, {"1K"});
        place("P-c&hannel MOSFET", {node++, 0, 1}, {m});
    }
    const std::string opamps = fileOf("Operational ampli&fier");
    // The amplifier's library must be the same file that the settings name as the global
    // subcircuit file.
    EXPECT_EQ(opamps, *Settings.SubcktPath);
    for (const std::string& s : ListSubcircuitNames(opamps)) {
        EXPECT_TRUE(CopySubcircuit(opamps, s, models)) << s;
        // The count is asked for by name alone, without a file. It has to be five to match the
        // nodes given below.
        EXPECT_EQ(SubcircuitPinCount(s), 5) << s;
        // A follower on the sine source.
        place("Operational ampli&fier", {13, node, 40, 41, node}, {s});
        place("&Resistor", {node++, 0}, {"10K"});
    }
    // A component added to the shipped library fails here until it is placed in the circuit above.
    for (const auto& [name, def] : byName)
        EXPECT_TRUE(used.contains(name)) << name << " is not in the test circuit";

    test::TempDir dir;
    // A netlist begins with a title line, which the simulator does not read as an element. The run
    // of one millisecond covers one period of the 1 kHz sine.
    const std::string netlist = dir.Write(
        "all.INP",
        "Every shipped model\r\n" + models + circuit +
            ".PRINT TRAN V(13) V(15) V(100)\r\n.TRAN 10U 1M\r\n.WIDTH OUT=80\r\n.END\r\n");
    const std::string output = dir.File("all.log");
    // The paths are quoted for the shell, and the error stream goes into the same log, so the
    // checks below see both kinds of output.
    const int status =
        std::system((ngspice + " -b '" + netlist + "' > '" + output + "' 2>&1").c_str());
    const std::string log = test::TempDir::Read(output);
    ASSERT_EQ(status, 0) << log;
    // The lower-case copy lets one search find an error message in any spelling of its case. The
    // untouched log is kept for the failure text and for the heading, which must match exactly.
    std::string lower = log;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(lower.find("error"), std::string::npos) << log;
    EXPECT_NE(log.find("Transient Analysis"), std::string::npos) << log;
}

} // namespace
} // namespace tervan
