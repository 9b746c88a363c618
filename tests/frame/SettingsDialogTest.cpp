/*
 * Drives the settings dialog through its controls and checks three places for the outcome: the
 * global Settings, the INI file on disk and the codes the owner records. SetUp points the globals
 * at a temporary program directory, a test opens the dialog and types or clicks by control id, and
 * then the globals and the file are read back. A rejected field or a failed save must leave all
 * three as they were, while OK and Cancel both report a code. Settings outlives the fixture, so it
 * is copied before a test and put back afterwards.
 */
#include "shell/gui/SettingsDialog.h"

#include "platform/Profile.h"
#include "shell/HeaderFile.h"
#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/Help.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"
#include "tests/support/WriteFault.h"
#include "tests/support/qt/DialogFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace tervan::test {
namespace {

// A program directory with a settings file, a simulator and header files.
class SettingsDialogTest : public DialogFixture {
protected:
    // The copy of Settings has to come first, because every later line changes the global or
    // depends on a change made here.
    void SetUp() override {
        saved_ = Settings;
        // The stored directory ends in a slash. A bare simulator name is looked up here, which is
        // how "divuz-sim" later becomes the full path held in simulator.
        Settings.ProgramDir = dir.Path() + "/";
        Settings.IniPath = dir.Write("DODADUDO.INI", kIni);
        simulator = dir.Write("divuz-sim", "#!/bin/sh\n");
        Settings.SimulatorPath = simulator;
        Settings.RotationAngle = 45;
        Settings.InputExt = "INP";
        Settings.OutputExt = "OUT";
        Settings.AutoFocus = false;
        Settings.AutoStartGraph = true;
        // The two headers differ in HeaderLayout so that comparing Settings.HeaderInfo shows which
        // one was loaded. AAA.HDR and ngspice2.hdr share the contents of other, so only their
        // names tell those two apart.
        ngspice.HeaderLayout = "ngspice";
        other.HeaderLayout = "other";
        WriteHeaderFile(ngspice, dir.File("NGSPICE.HDR"));
        WriteHeaderFile(other, dir.File("ngspice2.hdr"));
        WriteHeaderFile(other, dir.File("AAA.HDR"));
        // Has the right extension but the wrong contents: four .HDR files exist, and the dialog
        // may list only three.
        dir.Write("BROKEN.HDR", "not a header file at all, but long enough");
    }
    // The base class cleans up first, while Settings still holds the test's values; only then does
    // the global get its old value back.
    void TearDown() override {
        DialogFixture::TearDown();
        Settings = saved_;
        // The dialog keeps what it changes in the settings: it reports no result.
        for (const std::any& result : owner.results)
            EXPECT_FALSE(result.has_value());
    }
    // The dialog, on its own: one opened before is abandoned.
    TSettingsDialog& Open() {
        // Dropping the earlier dialog lets a loop call Open once per case. Type, Click and Headers
        // act on the dialog opened last.
        AbandonDialogs();
        dialog_ = &DialogFixture::Open<TSettingsDialog>();
        return *dialog_;
    }
    // setText replaces the whole field at once instead of sending keystrokes, so Qt emits no
    // textEdited signal. Text longer than the field's maximum length is cut.
    void Type(int id, const std::string& text) {
        FindControl<QLineEdit>(dialog_, id)->setText(QString::fromStdString(text));
    }
    // click() does nothing on a disabled button, so a test that sees no effect may have met one.
    void Click(int id) { FindControl<QAbstractButton>(dialog_, id)->click(); }
    QComboBox* Headers() { return FindControl<QComboBox>(dialog_, TSettingsDialog::idHeader); }
    // Loads the file again on each call, so it sees what the dialog has written. The "<missing>"
    // text keeps an absent key apart from a key with an empty value.
    std::string Key(const std::string& section, const std::string& key) {
        return ProfileFile::Load(Settings.IniPath).Find(section, key).value_or("<missing>");
    }

    // Mixes keys the dialog saves with lines it must preserve: the comment, KOMPONENTS and the
    // [&Resistor] section. SIMULATOR, AUTOSTARTGRAPH, InputExt and OutPutExt are left out on
    // purpose, so a save has to add them.
    static constexpr const char* kIni = "; Tervan settings\r\n"
                                        "[MAIN]\r\n"
                                        "AUTOFOCUS=OFF\r\n"
                                        "ANGLE=45\r\n"
                                        "KOMPONENTS=1\r\n"
                                        "[POSTPROCESSOR]\r\n"
                                        "Headers=ngspice\r\n"
                                        "[&Resistor]\r\n"
                                        "def=R\\nodes \\value1\r\n";
    TempDir dir;
    std::string simulator;
    THeaderInfo ngspice, other;
    CountingBeepSink beeps;
    // Becomes null by itself when the dialog is deleted, instead of dangling.
    QPointer<TSettingsDialog> dialog_;

private:
    TSettings saved_;
};

// The fields are filled from the global Settings, since kIni has no simulator or extension keys,
// but the header choice comes from the Headers key in the file.
TEST_F(SettingsDialogTest, OpensWithTheSettings) {
    TSettingsDialog& d = Open();
    EXPECT_EQ(d.windowTitle(), "Settings");
    EXPECT_EQ(d.Hint(), 36);
    EXPECT_EQ(FindControl<QLineEdit>(&d, 101)->text().toStdString(), simulator);
    EXPECT_EQ(FindControl<QLineEdit>(&d, 102)->text(), "45");
    EXPECT_EQ(FindControl<QLineEdit>(&d, 105)->text(), "INP");
    EXPECT_EQ(FindControl<QLineEdit>(&d, 106)->text(), "OUT");
    // Four characters leave room for a dot and three letters, as in ".spi". Four letters without a
    // dot also fit the field and are refused only when OK checks them.
    EXPECT_EQ(FindControl<QLineEdit>(&d, 105)->maxLength(), 4);
    EXPECT_FALSE(FindControl<QCheckBox>(&d, 103)->isChecked());
    EXPECT_TRUE(FindControl<QCheckBox>(&d, 104)->isChecked());
    // Only real header files, by name; the stored "ngspice" picks the first
    // entry that begins with it.
    QStringList items;
    for (int i = 0; i < Headers()->count(); ++i)
        items << Headers()->itemText(i);
    // "ngspice" begins both the second and the third entry, so the order of this list decides that
    // NGSPICE.HDR is selected.
    EXPECT_EQ(items, (QStringList{"AAA.HDR", "NGSPICE.HDR", "ngspice2.hdr"}));
    EXPECT_EQ(Headers()->currentText(), "NGSPICE.HDR");
}

// The match ignores case and needs only the beginning of a name: "NGSPICE2" passes over
// NGSPICE.HDR and finds ngspice2.hdr, and "a" finds AAA.HDR.
TEST_F(SettingsDialogTest, TheFirstHeaderBeginningWithTheStoredNameIsSelected) {
    const std::pair<const char*, const char*> cases[] = {
        {"NGSPICE2", "ngspice2.hdr"}, {"a", "AAA.HDR"}, {"", "AAA.HDR"}, {"zzz", ""}};
    for (const auto& [stored, selected] : cases) {
        // The key must be written before Open, because the dialog picks its entry while opening.
        WriteProfileString(Settings.IniPath, "POSTPROCESSOR", "Headers", stored);
        Open();
        EXPECT_EQ(Headers()->currentText(), selected) << stored;
    }
}

TEST_F(SettingsDialogTest, ChecksTheFieldsInOrder) {
    struct Case {
        std::string simulator, angle, input, output, message;
        int focus;
    };
    // Several rows are wrong in more than one field, and the message shows which check ran first.
    // The first row has a bad simulator and the bad angle "x", yet only the simulator is reported;
    // with a good simulator, "4.5" is reported before the extensions are looked at. The angle must
    // be a whole number, and an extension may hold neither a digit ("IN1") nor four letters
    // ("INPT"). In the last row "spi" passes, so the output field is reached.
    const Case cases[] = {
        {"no-such-simulator", "x", "", "", "Simulatorfile dos not exsist:", 101},
        {"", "45", "INP", "OUT", "Simulatorfile dos not exsist:", 101},
        {"divuz-sim", "4.5", "", "", "Invalid value for angle", 102},
        {"divuz-sim", "+-5", "", "", "Invalid value for angle", 102},
        {"divuz-sim", "", "INP", "OUT", "Invalid value for angle", 102},
        {"divuz-sim", "90", "", "OUT", "Invalid input extension given.", 105},
        {"divuz-sim", "90", "IN1", "OUT", "Invalid input extension given.", 105},
        {"divuz-sim", "90", ".", "OUT", "Invalid input extension given.", 105},
        {"divuz-sim", "90", "INPT", "OUT", "Invalid input extension given.", 105},
        {"divuz-sim", "90", "spi", "..", "Invalid output extension given.", 106},
    };
    // One snapshot serves all the rows, because none of them may write to the file.
    const std::string before = TempDir::Read(Settings.IniPath);
    for (const Case& c : cases) {
        boxes.Clear();
        TSettingsDialog& d = Open();
        Type(101, c.simulator);
        Type(102, c.angle);
        Type(105, c.input);
        Type(106, c.output);
        Click(1);
        ExpectFieldError(d, c.message, c.focus);
    }
    // Checked after the loop, so it covers every row: no refused OK ended a dialog.
    EXPECT_TRUE(owner.codes.empty());
    EXPECT_EQ(TempDir::Read(Settings.IniPath), before);
}

// What is typed is not always what is stored: the bare simulator name gains its directory and
// ".spi" loses its dot, while "Res" keeps its case.
TEST_F(SettingsDialogTest, OkWritesEveryKeyAndKeepsTheRestOfTheFile) {
    TSettingsDialog& d = Open();
    Type(101, "divuz-sim"); // a bare name, found in the program directory
    Type(102, "999");
    Type(105, ".spi");
    Type(106, "Res");
    // These clicks toggle. AutoFocus starts off and becomes ON, AutoStartGraph starts on and
    // becomes OFF.
    Click(103);
    Click(104);
    // Index 2 is ngspice2.hdr in the sorted list. Its name goes to the Headers key and its
    // contents, equal to other, go to Settings.HeaderInfo.
    Headers()->setCurrentIndex(2);
    Click(1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(owner.codes, std::vector<std::uint16_t>{1});
    // The dialog object must outlive its own closing, since d is still used here.
    EXPECT_TRUE(d.Finished());

    EXPECT_EQ(Settings.SimulatorPath, simulator);
    EXPECT_EQ(Settings.RotationAngle, 999);
    EXPECT_TRUE(Settings.AutoFocus);
    EXPECT_FALSE(Settings.AutoStartGraph);
    EXPECT_EQ(Settings.InputExt, "spi");
    EXPECT_EQ(Settings.OutputExt, "Res");
    EXPECT_EQ(Settings.HeaderInfo, other);

    // Compares the whole file, so position counts too: existing keys change where they stand, and
    // new keys go to the end of [MAIN], before the next section header.
    EXPECT_EQ(TempDir::Read(Settings.IniPath), "; Tervan settings\r\n"
                                               "[MAIN]\r\n"
                                               "AUTOFOCUS=ON\r\n"
                                               "ANGLE=999\r\n"
                                               "KOMPONENTS=1\r\n"
                                               "SIMULATOR=" +
                                                   simulator +
                                                   "\r\n"
                                                   "AUTOSTARTGRAPH=OFF\r\n"
                                                   "InputExt=spi\r\n"
                                                   "OutPutExt=Res\r\n"
                                                   "[POSTPROCESSOR]\r\n"
                                                   "Headers=ngspice2.hdr\r\n"
                                                   "[&Resistor]\r\n"
                                                   "def=R\\nodes \\value1\r\n");
}

// A settings file that cannot be written shows the write box and changes
// nothing: the file, the settings and the dialog, which stays for a retry.
TEST_F(SettingsDialogTest, OkThatCannotWriteTheFileChangesNothing) {
    using Step = WriteFault::Step;
    const std::string before = TempDir::Read(Settings.IniPath);
    // Counts directory entries, so a file left behind by a failed save shows up whatever its name
    // is.
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.Path()), {});
    };
    const auto filesBefore = files();
    // Each stage of the save is made to fail in turn, because the old file has to survive a
    // failure at any of them, the final rename included.
    for (const Step step : {Step::Create, Step::Write, Step::Sync, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        TSettingsDialog& d = Open();
        Type(102, "999");
        boxes.Clear();
        {
            // The inner block ends the fault right after the click, so the checks below read the
            // file under normal conditions.
            WriteFault fault(step, std::nullopt, ENOSPC);
            Click(1);
        }
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Unable to write to file. Disk might be "
                                                          "full or write protected. Fix the "
                                                          "problem and retry."});
        EXPECT_FALSE(d.Finished());
        EXPECT_TRUE(owner.codes.empty());
        // 999 was typed but 45 remains: after a failed save the globals must still agree with the
        // file.
        EXPECT_EQ(Settings.RotationAngle, 45);
        EXPECT_TRUE(TempDir::Read(Settings.IniPath) == before);
    }
    EXPECT_EQ(files(), filesBefore); // no temporary file left
}

// With an empty list there is no entry to save, and OK must then leave both the Headers key and
// the loaded header alone. BROKEN.HDR is still in the directory and does not count as an entry.
TEST_F(SettingsDialogTest, OkWithoutAHeaderFileKeepsTheStoredName) {
    for (const char* f : {"NGSPICE.HDR", "ngspice2.hdr", "AAA.HDR"})
        std::remove(dir.File(f).c_str());
    Settings.HeaderInfo = ngspice;
    Open();
    EXPECT_EQ(Headers()->count(), 0);
    Click(1);
    EXPECT_EQ(owner.codes, std::vector<std::uint16_t>{1});
    EXPECT_EQ(Key("POSTPROCESSOR", "Headers"), "ngspice");
    EXPECT_EQ(Settings.HeaderInfo, ngspice);
    EXPECT_TRUE(boxes.boxes.empty());
}

// The loaded header is set to other while the file names NGSPICE.HDR, so a reread on Cancel
// becomes visible as a change to ngspice.
TEST_F(SettingsDialogTest, CancelChangesNoSettingButRereadsTheHeaderFile) {
    WriteProfileString(Settings.IniPath, "POSTPROCESSOR", "Headers", "NGSPICE.HDR");
    Settings.HeaderInfo = other;
    const std::string before = TempDir::Read(Settings.IniPath);
    Open();
    Type(102, "10");
    Click(2);
    // Cancel reports the same code 1 as OK, so the code alone does not tell an owner whether
    // anything was saved.
    EXPECT_EQ(owner.codes, std::vector<std::uint16_t>{1});
    EXPECT_EQ(Settings.RotationAngle, 45);
    EXPECT_EQ(Settings.HeaderInfo, ngspice); // the file Headers names
    EXPECT_EQ(TempDir::Read(Settings.IniPath), before);
}

TEST_F(SettingsDialogTest, HelpAsksForItsContextAndTheHeaderButtonBeepsWithoutItsDialog) {
    // The list of requests is shared beyond this dialog, so entries from earlier tests have to go
    // first.
    HelpRequests().clear();
    Open();
    Click(998);
    EXPECT_EQ(HelpRequests(), std::vector<int>{1001});
    Click(503);
    EXPECT_EQ(beeps.count, 1);
}

} // namespace
} // namespace tervan::test
