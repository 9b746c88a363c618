/*
 * Each test writes a DODADUDO.INI into a temporary program directory, lets InitialiseSettings read
 * it, and then checks the global Settings and the message boxes shown. The fixture supplies a
 * simulator, a subcircuit file and a header file, so that the base settings give no box. A table
 * then changes one key at a time, and the remaining tests cover several bad keys together, a
 * missing file, an untouched file on disk and the order in which directories are searched.
 */
#include "shell/SettingsReader.h"

#include "platform/Profile.h"
#include "shell/HeaderFile.h"
#include "shell/Settings.h"
#include "tests/shell/ScopedProcessState.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace tervan {
namespace {

// The three file messages begin with a carriage return because the name from the settings is put
// in front. When the key is absent there is no name, and the box text starts with the return.
const std::string kSimMissing = "\rSimmulator file not found.\rNo simmulation will be possible.";
const std::string kSubMissing = "\rSubcircuit file not found.\rNo global subcircuits can be used.";
const std::string kHdrMissing = "\rHeader file not found.";
const std::string kBadPriority =
    "Error encounterd reading \"DrawPriority\"setting in INI-file. Setting it to 50.";
const std::string kBadAngle =
    "Error encounterd reading \"ANGLE\"setting in INI-file. Setting it to 45.";
const std::string kBadInput = "Invalid input extension, taking the default value of \"INP\".";
const std::string kBadOutput = "Invalid output extension, taking the default value of \"OUT\".";

// A program directory whose settings name files that exist, so a case shows
// only the boxes its own change causes.
class SettingsReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings is global and InitialiseSettings overwrites it, so TearDown needs this copy to
        // undo each test.
        saved_ = Settings;
        dir_.Write("sim.exe", "");
        dir_.Write("sub.lib", "");
        THeaderInfo header;
        header.HeaderLayout = "layout";
        header.SameHeader = false;
        // Must be set before WriteHeaderFile, which puts a bare name such as OUT.HDR into the
        // program directory.
        Settings.ProgramDir = dir_.Path() + "/";
        WriteHeaderFile(header, "OUT.HDR");
    }
    void TearDown() override { Settings = saved_; }

    // Names only the three files and leaves out the other keys, whose defaults are taken without a
    // box.
    static std::string BaseIni() {
        return "; settings\r\n[MAIN]\r\nSIMULATOR=sim.exe\r\nSubckt=sub.lib\r\n"
               "[POSTPROCESSOR]\r\nHeaders=OUT.HDR\r\n";
    }
    // The directory is passed without a trailing slash here; the missing-file test passes it with
    // one, and both give the same ProgramDir.
    void Read(const std::string& ini) {
        dir_.Write("DODADUDO.INI", ini);
        InitialiseSettings(dir_.Path());
    }

    test::TempDir dir_;
    test::RecordingMessageSink boxes_;
    TSettings saved_;
};

TEST_F(SettingsReaderTest, WellFormedFileGivesNoBoxAndFullPaths) {
    Read(BaseIni());
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(Settings.ProgramDir, dir_.Path() + "/");
    EXPECT_EQ(Settings.IniPath, dir_.Path() + "/DODADUDO.INI");
    EXPECT_EQ(Settings.SimulatorPath, dir_.File("sim.exe"));
    EXPECT_EQ(Settings.SubcktPath, dir_.File("sub.lib"));
    EXPECT_EQ(Settings.HeaderInfo.HeaderLayout, "layout");
    EXPECT_FALSE(Settings.HeaderInfo.SameHeader);
    EXPECT_FALSE(Settings.AutoFocus);
    // An absent key and an empty one differ: without DrawPriority the value is 50 and no box
    // appears, while "DrawPriority=" gives 50 with a box.
    EXPECT_EQ(Settings.DrawPriority, 50);
    EXPECT_EQ(Settings.RotationAngle, 45);
    EXPECT_FALSE(Settings.AutoStartGraph);
    EXPECT_EQ(Settings.InputExt, "INP");
    EXPECT_EQ(Settings.OutputExt, "OUT");
}

// One changed key with the box it should cause. The check is a function because the settings
// differ in type and can only be looked at after the file has been read.
struct IniCase {
    const char* section;
    const char* key;
    std::string value;
    std::string box; // empty: no box
    std::function<void()> check;
};

TEST_F(SettingsReaderTest, EachKeyAgainstItsBoxAndValue) {
    // Longer than the reader takes: of the 1200 characters, 999 reach the box.
    const std::string longName(1200, 'a');
    // The rows sit on both sides of each limit: DrawPriority takes 1 to 255, ANGLE takes -360 to
    // 360, and an extension of three characters passes while four are refused. Numbers must be
    // whole, so "12x" and "+-5" fail, but spaces around " 1 " are dropped. The switches accept
    // "on" in either case, and "yes" silently counts as off.
    const IniCase cases[] = {
        {"MAIN", "DrawPriority", "0", kBadPriority, [] { EXPECT_EQ(Settings.DrawPriority, 50); }},
        {"MAIN", "DrawPriority", "256", kBadPriority, [] { EXPECT_EQ(Settings.DrawPriority, 50); }},
        {"MAIN", "DrawPriority", "abc", kBadPriority, [] { EXPECT_EQ(Settings.DrawPriority, 50); }},
        {"MAIN", "DrawPriority", "", kBadPriority, [] { EXPECT_EQ(Settings.DrawPriority, 50); }},
        {"MAIN", "DrawPriority", "12x", kBadPriority, [] { EXPECT_EQ(Settings.DrawPriority, 50); }},
        {"MAIN", "DrawPriority", "255", "", [] { EXPECT_EQ(Settings.DrawPriority, 255); }},
        {"MAIN", "drawpriority", " 1 ", "", [] { EXPECT_EQ(Settings.DrawPriority, 1); }},
        {"MAIN", "ANGLE", "-360", "", [] { EXPECT_EQ(Settings.RotationAngle, -360); }},
        {"MAIN", "ANGLE", "360", "", [] { EXPECT_EQ(Settings.RotationAngle, 360); }},
        {"MAIN", "ANGLE", "361", kBadAngle, [] { EXPECT_EQ(Settings.RotationAngle, 45); }},
        {"MAIN", "ANGLE", "+-5", kBadAngle, [] { EXPECT_EQ(Settings.RotationAngle, 45); }},
        {"MAIN", "ANGLE", "+90", "", [] { EXPECT_EQ(Settings.RotationAngle, 90); }},
        {"MAIN", "ANGLE", "99999999999999999999", kBadAngle,
         [] { EXPECT_EQ(Settings.RotationAngle, 45); }},
        {"MAIN", "AUTOFOCUS", "on", "", [] { EXPECT_TRUE(Settings.AutoFocus); }},
        {"MAIN", "AUTOFOCUS", "yes", "", [] { EXPECT_FALSE(Settings.AutoFocus); }},
        {"MAIN", "AUTOSTARTGRAPH", "On", "", [] { EXPECT_TRUE(Settings.AutoStartGraph); }},
        {"MAIN", "InputExt", "SPI", "", [] { EXPECT_EQ(Settings.InputExt, "SPI"); }},
        {"MAIN", "InputExt", "cir", "", [] { EXPECT_EQ(Settings.InputExt, "cir"); }},
        {"MAIN", "InputExt", "SPIC", kBadInput, [] { EXPECT_EQ(Settings.InputExt, "INP"); }},
        {"MAIN", "InputExt", "", kBadInput, [] { EXPECT_EQ(Settings.InputExt, "INP"); }},
        {"MAIN", "OutPutExt", "LIS", "", [] { EXPECT_EQ(Settings.OutputExt, "LIS"); }},
        {"MAIN", "OutPutExt", "LISTING", kBadOutput, [] { EXPECT_EQ(Settings.OutputExt, "OUT"); }},
        {"MAIN", "OutPutExt", "", kBadOutput, [] { EXPECT_EQ(Settings.OutputExt, "OUT"); }},
        {"MAIN", "SIMULATOR", "nothere", "nothere" + kSimMissing,
         [] { EXPECT_FALSE(Settings.SimulatorPath); }},
        {"MAIN", "SIMULATOR", "\"sim.exe\"", "", [] { EXPECT_TRUE(Settings.SimulatorPath); }},
        {"MAIN", "SIMULATOR", longName, std::string(999, 'a') + kSimMissing,
         [] { EXPECT_FALSE(Settings.SimulatorPath); }},
        {"MAIN", "SIMULATOR", ".", "." + kSimMissing, [] { EXPECT_FALSE(Settings.SimulatorPath); }},
        {"MAIN", "Subckt", "none.lib", "none.lib" + kSubMissing,
         [] { EXPECT_FALSE(Settings.SubcktPath); }},
        {"POSTPROCESSOR", "Headers", "NO.HDR", "NO.HDR" + kHdrMissing,
         [] {
             EXPECT_EQ(Settings.HeaderInfo, THeaderInfo{}); // the start-up values
         }},
    };
    for (const auto& c : cases) {
        // Names the case in a failure message; the value is cut to 20 characters because one row
        // has 1200.
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.substr(0, 20));
        // Starts from the base text again for each row, so that a change from an earlier row
        // cannot cause a box in this one.
        ProfileFile ini = ProfileFile::FromText(BaseIni());
        ini.SetString(c.section, c.key, c.value);
        // The sink lives as long as the test, so boxes from the previous row must go before the
        // next read.
        boxes_.Clear();
        Read(ini.Text());
        if (c.box.empty()) {
            // GoogleTest evaluates the streamed part only when the expectation fails, so the first
            // box is not touched while the list is empty.
            EXPECT_TRUE(boxes_.boxes.empty()) << boxes_.boxes[0].text;
        } else {
            // ASSERT leaves the test here if the count is wrong, because the lines below index the
            // first box.
            ASSERT_EQ(boxes_.boxes.size(), 1u);
            EXPECT_EQ(boxes_.boxes[0].title, "Initialisation Error");
            EXPECT_EQ(boxes_.boxes[0].text, c.box);
            EXPECT_EQ(boxes_.boxes[0].icon, MsgIcon::Exclamation);
            EXPECT_EQ(boxes_.boxes[0].buttons, MsgButtons::Ok);
        }
        c.check();
    }
}

TEST_F(SettingsReaderTest, EveryBadKeyShowsItsBoxInOrderAndReadingGoesOn) {
    // The boxes follow the reader's own order, not that of the file: the simulator's comes between
    // those for ANGLE and InputExt, although no SIMULATOR line exists. AUTOFOCUS stands after all
    // the bad keys and is still read, and the section name matches in lower case.
    Read("[main]\nDrawPriority=0\nANGLE=400\nInputExt=ABCD\nOutPutExt=\nAUTOFOCUS=ON\n");
    EXPECT_EQ(boxes_.Texts(),
              (std::vector<std::string>{kBadPriority, kBadAngle, kSimMissing, kBadInput, kBadOutput,
                                        kSubMissing, kHdrMissing}));
    EXPECT_TRUE(Settings.AutoFocus);
}

TEST_F(SettingsReaderTest, MissingFileGivesDefaultsAndTheThreeFileBoxes) {
    // SetUp writes no settings file, so each key is absent. OUT.HDR does exist in the directory,
    // but nothing names it, so the header keeps its start-up values.
    InitialiseSettings(dir_.Path() + "/");
    EXPECT_EQ(boxes_.Texts(), (std::vector<std::string>{kSimMissing, kSubMissing, kHdrMissing}));
    EXPECT_EQ(Settings.ProgramDir, dir_.Path() + "/");
    EXPECT_EQ(Settings.HeaderInfo, THeaderInfo{});
}

TEST_F(SettingsReaderTest, ReadingNeverWritesTheFile) {
    // The bad priority is replaced by 50 in memory only. The blank line and the missing final
    // newline would reveal a file that had been written again.
    const std::string ini = "[MAIN]\nDrawPriority=0\n\n;end";
    Read(ini);
    EXPECT_EQ(test::TempDir::Read(dir_.File("DODADUDO.INI")), ini);
}

TEST_F(SettingsReaderTest, FilesAreSearchedInWorkingDirThenProgramDirThenPath) {
    test::TempDir work;
    test::TempDir bin;
    work.Write("sub.lib", "");
    bin.Write("ngspice-adapter", "");
    THeaderInfo other;
    other.HeaderLayout = "from the working directory";
    // Declared after the two directories, so it is destroyed before them and the process has left
    // the working directory when that is removed. The PATH holds a directory that does not exist
    // and an empty entry, and the search must get past both.
    test::ScopedProcessState state(work.Path(), "/nonexistent::" + bin.Path());
    // The path contains a slash, so this file lands in the working directory and competes with the
    // OUT.HDR that SetUp put into the program directory.
    WriteHeaderFile(other, work.File("OUT.HDR"));
    Read("[MAIN]\nSIMULATOR=ngspice-adapter\nSubckt=sub.lib\n[POSTPROCESSOR]\nHeaders=OUT.HDR\n");
    EXPECT_TRUE(boxes_.boxes.empty());
    EXPECT_EQ(Settings.SimulatorPath, bin.File("ngspice-adapter"));
    // Both directories hold a sub.lib, so this shows that the working directory is searched first.
    EXPECT_EQ(Settings.SubcktPath, work.File("sub.lib"));
    // A header name without a directory is the program directory's first.
    EXPECT_EQ(Settings.HeaderInfo.HeaderLayout, "layout");
}

} // namespace
} // namespace tervan
