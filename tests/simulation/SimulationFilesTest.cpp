/*
 * Covers the file work around starting a simulator: naming the output file, choosing a place and a
 * free name for a temporary PIF, writing that PIF from the template, and checking that the program
 * can be started. The tests run in a temporary directory that the global settings are pointed at,
 * and message boxes are recorded so that their texts can be compared. Failure tests check both
 * what the user is told and what remains on disk. The "\r" in the expected texts separates the
 * lines of a box.
 */
#include "simulation/SimulationFiles.h"
#include "shell/Settings.h"
#include "simulation/PifFile.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tervan {
namespace {

// Settings is a global shared by the whole test program, so each test saves it first and puts it
// back at the end. Tests may therefore change it freely, as the CopyPif cases do with
// SimulatorPath.
class SimulationFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Settings;
        // The trailing slash matters, since file names are appended to this directory directly, as
        // on the next line.
        Settings.ProgramDir = dir.Path() + "/";
        Settings.IniPath = Settings.ProgramDir + "DODADUDO.INI";
        Settings.OutputExt = "OUT";
        Settings.SimulatorPath = "/opt/sim/divuz-ngspice";
    }
    void TearDown() override { Settings = saved_; }

    // Puts a valid template where CopyPif looks for it, in the program directory, and returns its
    // path. Tests that need a missing or damaged template leave this out or write their own.
    std::string WriteTemplate() { return dir.Write("TERVAN.PIF", PifTemplate()); }

    test::TempDir dir;
    test::RecordingMessageSink boxes;

private:
    TSettings saved_;
};

// Only a dot in the last path component starts an extension, and only the last such dot counts:
// "amp.v2.inp" keeps ".v2", and the dot of ".local" is left alone.
TEST_F(SimulationFilesTest, TheOutputFileTakesTheOutputExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"/work/AMP.INP", "/work/AMP.OUT"},
        {"/work/AMP", "/work/AMP.OUT"},
        {"/work/amp.v2.inp", "/work/amp.v2.OUT"},
        {"/home/u/.local/amp", "/home/u/.local/amp.OUT"},
    };
    for (const auto& [input, output] : cases)
        EXPECT_EQ(OutputFileFor(input), output) << input;
}

// A tick above 99000 loses its last digit until it no longer exceeds that: 99001 becomes 9900, and
// 4294967295 becomes 42949 after five cuts. The number is then padded with blanks to five places.
// While a name is in use the number goes up by ten, so with 12345 and 12355 taken the result is
// 12365.
TEST_F(SimulationFilesTest, TempPifNamesCutTheTickAndSkipNamesInUse) {
    const auto none = [](const std::string&) { return false; };
    const std::pair<std::uint32_t, std::string> cases[] = {
        {12345, "/t/ZET12345.PIF"}, {123, "/t/ZET  123.PIF"},         {99000, "/t/ZET99000.PIF"},
        {99001, "/t/ZET 9900.PIF"}, {4294967295u, "/t/ZET42949.PIF"}, {0, "/t/ZET    0.PIF"},
    };
    for (const auto& [tick, name] : cases)
        EXPECT_EQ(MakeTempPifName("/t/", tick, none), name) << tick;

    const std::set<std::string> taken = {"/t/ZET12345.PIF", "/t/ZET12355.PIF"};
    EXPECT_EQ(MakeTempPifName("/t/", 12345, [&](const std::string& n) { return taken.count(n); }),
              "/t/ZET12365.PIF");
}

TEST_F(SimulationFilesTest, TempPifsGoToTempThenTmpdirThenTheProgramDirectory) {
    const char* oldTemp = std::getenv("TEMP");
    const char* oldTmpdir = std::getenv("TMPDIR");
    // The values are copied before the first setenv, because changing the environment can
    // invalidate the pointers getenv returned. Afterwards the pointers are only tested for null,
    // to tell an unset variable from an empty one.
    const std::string keepTemp = oldTemp ? oldTemp : "";
    const std::string keepTmpdir = oldTmpdir ? oldTmpdir : "";
    setenv("TEMP", "/var/t", 1);
    setenv("TMPDIR", "/var/u", 1);
    // The variable has no trailing slash, so the function must add one for a file name to be
    // appended.
    EXPECT_EQ(TempPifDirectory(), "/var/t/");
    unsetenv("TEMP");
    EXPECT_EQ(TempPifDirectory(), "/var/u/");
    unsetenv("TMPDIR");
    EXPECT_EQ(TempPifDirectory(), Settings.ProgramDir);
    // The checks above are EXPECTs, which do not leave the test, so a failure still reaches this
    // restore and later tests see the old environment.
    oldTemp ? setenv("TEMP", keepTemp.c_str(), 1) : unsetenv("TEMP");
    oldTmpdir ? setenv("TMPDIR", keepTmpdir.c_str(), 1) : unsetenv("TMPDIR");
}

TEST_F(SimulationFilesTest, CopyPifWritesTheTemplateWithTheRunsFields) {
    WriteTemplate();
    const std::string temp = dir.File("ZET12345.PIF");
    ASSERT_TRUE(CopyPif(temp));
    EXPECT_TRUE(boxes.boxes.empty());
    TPifError error;
    EXPECT_EQ(test::TempDir::Read(temp),
              FillPif(PifTemplate(), "Simulating...", "/opt/sim/divuz-ngspice", error));
    struct stat st {};
    ASSERT_EQ(stat(temp.c_str(), &st), 0);
    // Only the owner may read or write the copy. The mask removes the file type bits from the
    // mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SimulationFilesTest, CopyPifFailuresShowTheirBoxAndLeaveNoFile) {
    const std::string temp = dir.File("ZET 1234.PIF");
    struct Case {
        const char* what;
        // Runs inside the loop, after the defaults are restored, whereas the expected texts are
        // built with the table. The texts can therefore use only what is known beforehand, such as
        // paths in the test directory.
        std::function<void()> arrange;
        std::string text;
    } cases[] = {
        {"no template", [] {},
         "File does not exsist : \rTERVAN.PIF\rThis file is needed to run the\rsimulator. This "
         "file must be present\ron your installation disk."},
        {"short template",
         [&] { dir.Write("TERVAN.PIF", PifTemplate().substr(0, pif::MinimumSize - 1)); },
         "File is damaged : \r" + dir.File("TERVAN.PIF") +
             "\rIt is too short for a program\rinformation file. Install it again."},
        {"path too long",
         [&] {
             WriteTemplate();
             // With the slash this is 63 characters, one more than the program field can hold
             // beside its NUL.
             Settings.SimulatorPath = "/" + std::string(62, 's');
         },
         "Simulator path too long : \r/" + std::string(62, 's') +
             "\rA PIF holds at most 62 characters.\rMove the simulator to a shorter path\rand "
             "check the simulator settings."},
        {"no simulator",
         [&] {
             WriteTemplate();
             Settings.SimulatorPath.reset();
         },
         "No simulator : \rSIMULATOR in " + dir.File("DODADUDO.INI") +
             "\rnames no simulator that was found.\rCheck the simulator settings."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Template and simulator path are reset first, so no case inherits the state of the one
        // before. Removing a file that is not there is not an error.
        std::filesystem::remove(dir.File("TERVAN.PIF"));
        Settings.SimulatorPath = "/opt/sim/divuz-ngspice";
        c.arrange();
        boxes.Clear();
        EXPECT_FALSE(CopyPif(temp));
        // Has to stop the test on failure, because the lines below index the first box.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "Simulation Error");
        EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Stop);
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_FALSE(NameExists(temp));
    }
}

TEST_F(SimulationFilesTest, CopyPifNeverWritesOverOrThroughAnExistingName) {
    WriteTemplate();
    const std::string writeProtected =
        "Drive is write protected.\rThis program creates a copy of Tervan.PIF\rto make it "
        "posible to run more than one\rsimulation session at a time";
    // A file of another run, and a link planted where the copy is to go.
    const std::string taken = dir.Write("ZET11111.PIF", "theirs");
    // The target is never created, so the link dangles. A copy that followed the link would create
    // it, which is what the check on target below would catch.
    const std::string target = dir.File("target");
    const std::string link = dir.File("ZET22222.PIF");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    for (const std::string& name : {taken, link}) {
        boxes.Clear();
        EXPECT_FALSE(CopyPif(name));
        // A name in use is reported with the same box as a file that cannot be created.
        ASSERT_EQ(boxes.Texts(), std::vector<std::string>{writeProtected});
    }
    EXPECT_EQ(test::TempDir::Read(taken), "theirs");
    EXPECT_FALSE(NameExists(target));
    EXPECT_TRUE(NameExists(link)); // a dangling link is a name in use
}

// The copy is written through the atomic writer: a failure at any of its
// steps shows its box and leaves neither the copy nor a temporary file.
TEST_F(SimulationFilesTest, CopyPifUnderWriteFailuresLeavesNoFile) {
    using Step = test::WriteFault::Step;
    const std::string template_ = WriteTemplate();
    const std::string writeProtected = "Drive is write protected.";
    const std::string diskFull = "Unable to write to file.";
    // The failing step decides the box, not the error code: ENOSPC is given for all four, yet a
    // failure to create still reads as write protection.
    const std::pair<Step, std::string> cases[] = {
        {Step::Create, writeProtected},
        {Step::Write, diskFull},
        {Step::Sync, diskFull},
        {Step::Rename, diskFull},
    };
    for (const auto& [step, box] : cases) {
        SCOPED_TRACE(static_cast<int>(step));
        boxes.Clear();
        const std::string temp = dir.File("ZET12345.PIF");
        {
            // The fault lives only in this block, so the checks below run with normal file
            // operations. Reached shows that the copy got as far as the chosen step and did not
            // fail earlier for another reason.
            test::WriteFault fault(step, std::nullopt, ENOSPC);
            EXPECT_FALSE(CopyPif(temp));
            EXPECT_GT(fault.Reached(), 0);
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_NE(boxes.boxes[0].text.find(box), std::string::npos) << boxes.boxes[0].text;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            left.push_back(entry.path().string());
        // Listing the whole directory also catches a temporary file under a name the test does not
        // know.
        EXPECT_EQ(left, std::vector<std::string>{template_});
    }
}

TEST_F(SimulationFilesTest, CopyPifIntoAnUnwritableDirectoryIsWriteProtected) {
    WriteTemplate();
    // A directory that cannot be written to, and one that cannot exist (below
    // a file), which no user, root included, can write into.
    std::vector<std::string> places = {dir.Write("plain", "x") + "/ZET12345.PIF"};
    // Root is not held back by permission bits, so the locked directory would be writable and the
    // case would fail. It is then not created, and the chmod at the end has nothing to act on.
    if (geteuid() != 0) {
        const std::string locked = dir.File("locked");
        std::filesystem::create_directory(locked);
        chmod(locked.c_str(), 0500);
        places.push_back(locked + "/ZET12345.PIF");
    }
    for (const std::string& place : places) {
        boxes.Clear();
        EXPECT_FALSE(CopyPif(place));
        ASSERT_EQ(boxes.boxes.size(), 1u) << place;
        EXPECT_TRUE(boxes.boxes[0].text.starts_with("Drive is write protected.")) << place;
    }
    chmod(dir.File("locked").c_str(), 0700);
}

// The parent directory decides between the two not-found codes: "missing" in an existing directory
// is FileNotFound, while a parent that is absent or is a plain file gives PathNotFound. A start
// directory that does not exist also gives PathNotFound, even though the program itself is fine.
TEST_F(SimulationFilesTest, StartChecksGiveTheCodesOfTheStartErrorTable) {
    const std::string program = dir.Write("sim", "#!/bin/sh\n");
    // The execute bits are what separate this file from "plain", which exists but gives
    // AccessDenied.
    chmod(program.c_str(), 0755);
    const std::string plain = dir.Write("plain", "x");
    std::filesystem::create_directory(dir.File("sub"));
    struct Case {
        std::string program;
        std::string directory;
        int result;
    } cases[] = {
        {program, dir.Path(), startresult::Started},
        {dir.File("missing"), dir.Path(), startresult::FileNotFound},
        {dir.File("nodir/sim"), dir.Path(), startresult::PathNotFound},
        {plain + "/sim", dir.Path(), startresult::PathNotFound},
        {dir.File("sub"), dir.Path(), startresult::UnknownFileType},
        {plain, dir.Path(), startresult::AccessDenied},
        {program, dir.File("gone"), startresult::PathNotFound},
        {"", dir.Path(), startresult::FileNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckStartable(c.program, c.directory), c.result) << c.program;
}

TEST_F(SimulationFilesTest, StartErrorTextsNameTheSimulator) {
    EXPECT_EQ(StartErrorText(2, "/opt/sim"),
              "File not found : \r/opt/sim\rCheck the simulator settings and\rthe PIF settings.");
    EXPECT_EQ(StartErrorText(3, "/opt/sim"),
              "Path not found : \r/opt/sim\rCheck the simulator settings and\rthe PIF settings.");
    // Codes 11 and 14 have fixed texts without the path. Code 31 has no text of its own and falls
    // to the general one, which shows the number.
    EXPECT_EQ(StartErrorText(11, "/opt/sim"), "Invalid executable file.");
    EXPECT_EQ(StartErrorText(14, "/opt/sim"), "Unknown executable file-type.");
    EXPECT_EQ(StartErrorText(5, "/opt/sim"),
              "Access denied : \r/opt/sim\rThe simulator must be an executable file.\rCheck the "
              "simulator settings and\rthe file's permissions.");
    EXPECT_EQ(StartErrorText(31, "/opt/sim"),
              "The simulator could not be started (error 31) : \r/opt/sim\rCheck the simulator "
              "settings and\rthe PIF settings.");
}

} // namespace
} // namespace tervan
