/*
 * Runs the command-line program in a temporary program directory and compares its exit code,
 * stdout and stderr with fixed expectations for the settings and header commands. A test first
 * writes the INI and header files it needs, building the header files byte by byte from Word and
 * Counted, and then starts the program through Cli, which points it at that directory. JSON is
 * expected on stdout and messages on stderr, so the two streams are checked apart. The tests of
 * usage errors and of the option's other spelling call the runner directly.
 */
#include "tests/cli/CliRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tervan {
namespace {

using nlohmann::ordered_json;

// Low byte first: Word(1) gives the bytes 01 00. Two bytes hold values up to 65535; higher bits
// are lost in the casts.
std::string Word(unsigned w) {
    return {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
}
// The length goes first and no terminator follows, so an empty string is just the two bytes 00 00.
std::string Counted(const std::string& s) {
    return Word(static_cast<unsigned>(s.size())) + s;
}

// A program directory of its own for each test.
class SettingsHeaderCliTest : public ::testing::Test {
protected:
    std::string Dir() const { return dir_.Path() + "/"; }
    test::CliResult Cli(std::vector<std::string> args) {
        // The option has to stand ahead of the command, so it is put in front of whatever the test
        // passes.
        args.insert(args.begin(), {"--program-dir", dir_.Path()});
        return test::RunCli(args);
    }
    test::TempDir dir_;
};

TEST_F(SettingsHeaderCliTest, SettingsPrintsEveryFieldInOrder) {
    // An empty file is enough for SIMULATOR=sim to resolve to a path. No missing.lib is written,
    // which gives the null subcktPath and the one message on stderr.
    dir_.Write("sim", "");
    // The three closing words are skipFirstColumn, printInPages and sameHeader in that order: 1,
    // 1, 0 is read as true, true, false. The empty second string becomes a null otherHeader.
    dir_.Write("OUT.HDR", Counted("Tervan HeaderInfo") + Counted("H\r\nL") + Counted("") + Word(1) +
                              Word(1) + Word(0));
    dir_.Write("DODADUDO.INI", "[MAIN]\r\nAUTOFOCUS=on\r\nDrawPriority=7\r\nANGLE=-90\r\n"
                               "SIMULATOR=sim\r\nAUTOSTARTGRAPH=ON\r\nInputExt=cir\r\n"
                               "OutPutExt=lis\r\nSubckt=missing.lib\r\nKOMPONENTS=\r\n"
                               "[POSTPROCESSOR]\r\nHeaders=OUT.HDR\r\n");
    auto r = Cli({"settings"});
    EXPECT_EQ(r.exitCode, 0);
    // Carriage returns inside a message are printed as a backslash and an r, which keeps each
    // message on one line.
    EXPECT_EQ(r.err, "Initialisation Error: missing.lib\\rSubcircuit file not found.\\rNo global "
                     "subcircuits can be used.\n");
    // ordered_json keeps the order of its keys and compares it too, so a field printed in a
    // different place fails the test.
    const ordered_json expected = {
        {"autoFocus", true},
        {"drawPriority", 7},
        {"rotationAngle", -90},
        {"autoStartGraph", true},
        {"simulatorPath", Dir() + "sim"},
        {"programDir", Dir()},
        {"iniPath", Dir() + "DODADUDO.INI"},
        {"inputExt", "cir"},
        {"outputExt", "lis"},
        {"subcktPath", nullptr},
        {"header",
         {{"skipFirstColumn", true},
          {"headerLayout", "H\r\nL"},
          {"printInPages", true},
          {"sameHeader", false},
          {"otherHeader", nullptr}}},
    };
    EXPECT_EQ(ordered_json::parse(r.out), expected) << r.out;
}

TEST_F(SettingsHeaderCliTest, MissingSettingsFileGivesDefaultsAndItsBoxesOnStderr) {
    auto r = Cli({"settings"});
    EXPECT_EQ(r.exitCode, 0);
    // The three messages must follow one another directly in this order, but other text may stand
    // before or after them.
    EXPECT_NE(r.err.find("Initialisation Error: \\rSimmulator file not found.\\rNo simmulation "
                         "will be possible.\nInitialisation Error: \\rSubcircuit file not "
                         "found.\\rNo global subcircuits can be used.\nInitialisation Error: "
                         "\\rHeader file not found.\n"),
              std::string::npos)
        << r.err;
    auto j = ordered_json::parse(r.out);
    EXPECT_EQ(j["simulatorPath"], nullptr);
    EXPECT_EQ(j["drawPriority"], 50);
    EXPECT_EQ(j["header"]["sameHeader"], true);
    EXPECT_EQ(j["header"]["headerLayout"], nullptr);
}

TEST_F(SettingsHeaderCliTest, HeaderReportsTheSignatureAndFields) {
    dir_.Write("DODADUDO.INI", "");
    dir_.Write("GOOD.HDR", Counted("Tervan HeaderInfo") + Counted("") + Counted("O") + Word(0) +
                               Word(1) + Word(1));
    // A foreign signature does not stop the reading: the fields are still reported and the exit
    // code stays 0, with signatureOk as the sign.
    dir_.Write("sub/ALIEN.HDR", Counted("Alien HeaderInfo") + Counted("A") + Counted("") + Word(1) +
                                    Word(0) + Word(0));
    struct Case {
        std::string file;
        int exitCode;
        ordered_json expected;
        std::string errTail; // what stderr ends with
    };
    const Case cases[] = {
        {"GOOD.HDR",
         0, // a bare name is the program directory's
         {{"signatureOk", true},
          {"skipFirstColumn", false},
          {"headerLayout", nullptr},
          {"printInPages", true},
          {"sameHeader", true},
          {"otherHeader", "O"}},
         ""},
        {dir_.File("sub/ALIEN.HDR"),
         0,
         {{"signatureOk", false},
          {"skipFirstColumn", true},
          {"headerLayout", "A"},
          {"printInPages", false},
          {"sameHeader", false},
          {"otherHeader", nullptr}},
         ""},
        {"NONE.HDR",
         1,
         {{"signatureOk", false},
          {"skipFirstColumn", false},
          {"headerLayout", nullptr},
          {"printInPages", false},
          {"sameHeader", true},
          {"otherHeader", nullptr}},
         "IO Error: File not found.\n"},
    };
    for (const auto& c : cases) {
        auto r = Cli({"header", c.file});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.file;
        // The missing file must give JSON as well, holding the default fields, since parse throws
        // on empty output.
        EXPECT_EQ(ordered_json::parse(r.out), c.expected) << c.file;
        EXPECT_TRUE(r.err.ends_with(c.errTail)) << r.err;
    }
}

TEST_F(SettingsHeaderCliTest, TruncatedHeaderIsAFailure) {
    dir_.Write("DODADUDO.INI", "");
    // The length word promises nine characters and two follow, so the read runs into the end of
    // the file.
    dir_.Write("CUT.HDR", Counted("Tervan HeaderInfo") + Word(9) + "ab");
    auto r = Cli({"header", "CUT.HDR"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.ends_with("Disk Read Error: Unable to read from file. Check whether the "
                                "filename is correct and retry.\n"))
        << r.err;
}

TEST_F(SettingsHeaderCliTest, UsageErrorsExitWithTwoAndTheUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {},         {"nosuchcommand"},    {"--bogus", "settings"}, {"--program-dir"},
        {"header"}, {"header", "a", "b"}, {"settings", "extra"},
    };
    for (const auto& args : cases) {
        // Cli would add a valid --program-dir, and the cases with no arguments or with the option
        // lacking its value could not be made.
        auto r = test::RunCli(args);
        EXPECT_EQ(r.exitCode, 2) << testing::PrintToString(args);
        EXPECT_NE(r.err.find("usage: tervan-cli [--program-dir DIR] COMMAND"), std::string::npos)
            << testing::PrintToString(args);
        EXPECT_EQ(r.out, "") << testing::PrintToString(args);
    }
    // Help that was asked for is a success and goes to stdout, whereas the usage after an error
    // goes to stderr.
    auto help = test::RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("header FILE"), std::string::npos);
    EXPECT_NE(help.out.find("settings"), std::string::npos);
}

TEST_F(SettingsHeaderCliTest, ProgramDirOptionWithEqualsSign) {
    auto r = test::RunCli({"--program-dir=" + dir_.Path(), "settings"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ordered_json::parse(r.out)["programDir"], Dir());
}

} // namespace
} // namespace tervan
