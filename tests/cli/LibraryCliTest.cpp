/*
 * Checks the JSON that the library command prints for a component file written into a temporary
 * program directory. The first test compares one entry in full, including the order of its keys,
 * and the second checks that a surplus argument is refused.
 */
#include "tests/cli/CliRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tervan {
namespace {

using nlohmann::ordered_json;

TEST(LibraryCli, PrintsEveryEntryWithItsKeysInOrder) {
    test::TempDir dir;
    const std::string models = dir.Write("m.lib", ".model DM D\n");
    // D is a complete entry with a line, an arc, a model and a value; BAD has a single node, so
    // that it is reported and left out.
    dir.Write("DODADUDO.INI", "[MAIN]\r\nKOMPONENTS=D,BAD\r\n"
                              "[D]\r\nName=&Diode\r\nNodes=0,10/0,-10\r\nLine1=0,10/0,-10\r\n"
                              "Arc1=0,0,5,0,90\r\ndef=D\\nodes \\model1 \\#value1\r\n"
                              "ModelFile1=m.lib,,s\r\nValue1=Area,,AREA=\r\n"
                              "[BAD]\r\nName=&Bad\r\nNodes=0,0\r\n");
    auto r = test::RunCli({"--program-dir", dir.Path(), "library"});
    EXPECT_EQ(r.exitCode, 0);
    // The message holds a backslash and an r as two characters, not a carriage return.
    EXPECT_NE(r.err.find("Initialisation Error: Komponent has only one node : BAD.\\rThis "
                         "komponent will be ignored.\n"),
              std::string::npos)
        << r.err;
    // Four entries that the INI doesn't define come first, at indexes 0 to 3; with D at index 4
    // and BAD dropped that makes five.
    const ordered_json j = ordered_json::parse(r.out);
    ASSERT_EQ(j.size(), 5u) << r.out;

    const ordered_json vmeter = j[0];
    EXPECT_EQ(vmeter["index"], 0);
    EXPECT_EQ(vmeter["name"], "&V-Meter");
    EXPECT_EQ(vmeter["width"], 29);
    EXPECT_EQ(vmeter["height"], 61);
    EXPECT_EQ(vmeter["pins"], ordered_json::parse("[[0,-30],[0,30]]"));
    EXPECT_EQ(vmeter["lines"][0], ordered_json::parse("[-14,-15,14,-15]"));
    EXPECT_EQ(vmeter["arcs"], ordered_json::array());
    EXPECT_EQ(vmeter["def"], nullptr);
    EXPECT_EQ(vmeter["params"], ordered_json::array());
    EXPECT_EQ(j[3]["name"], "&Subcircuit");
    EXPECT_EQ(j[3]["pins"], ordered_json::array());

    // The sizes count both end points: y from -10 to 10 gives height 21, and the arc's radius of 5
    // gives x from -5 to 5, width 11. The arc's vectors are ten times the radius long, (50, 0) at
    // 0 degrees and (0, 50) at 90. Empty INI fields come out as null, and the default DM is the
    // model named in m.lib.
    const ordered_json expected = {
        {"index", 4},
        {"name", "&Diode"},
        {"width", 11},
        {"height", 21},
        {"pins", {{0, 10}, {0, -10}}},
        {"lines", {{0, 10, 0, -10}}},
        {"arcs",
         {{{"centre", {0, 0}},
           {"radius", 5},
           {"start", 0},
           {"end", 90},
           {"startVector", {50, 0}},
           {"endVector", {0, 50}}}}},
        {"def", "D\\nodes \\model1 \\#value1"},
        {"params",
         {{{"kind", "model"},
           {"optional", false},
           {"label", nullptr},
           {"unit", nullptr},
           {"prefix", nullptr},
           {"suffix", "s"},
           {"file", models},
           {"default", "DM"}},
          {{"kind", "value"},
           {"optional", true},
           {"label", "Area"},
           {"unit", nullptr},
           {"prefix", "AREA="},
           {"suffix", nullptr},
           {"file", nullptr},
           {"default", nullptr}}}},
    };
    EXPECT_EQ(j[4], expected) << j[4].dump(1);
    // The keys come in this order, not sorted.
    EXPECT_EQ(j[4].dump(), expected.dump());
}

TEST(LibraryCli, ArgumentsAreAUsageError) {
    test::TempDir dir;
    dir.Write("DODADUDO.INI", "");
    // The INI file exists, though empty, so the exit code 2 comes from the extra argument and not
    // from a missing file.
    auto r = test::RunCli({"--program-dir", dir.Path(), "library", "extra"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.empty());
}

} // namespace
} // namespace tervan
