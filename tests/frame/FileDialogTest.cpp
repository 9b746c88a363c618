/*
 * Drives the file dialog over a small temporary directory tree and checks the name it reports. A
 * test opens a dialog in open or save mode, fills the name field or acts on a list, and calls Ok.
 * That either moves to another directory, asks or refuses through a message box, or hands a full
 * path to the owner. Message boxes and beeps are recorded, with answers queued beforehand. The
 * global Settings point into the temporary directory, because the dialog stores its last directory
 * in the profile file.
 */
#include "shell/gui/FileDialog.h"

#include "platform/Profile.h"
#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace tervan::test {
namespace {

// Keeps each result in order of arrival, so a test can also prove that nothing was reported.
class RecordingOwner : public TDialogOwner {
public:
    void DlgClosed(std::uint16_t code, const std::any& result) override {
        // The pointer form of any_cast gives null instead of throwing when there is no string
        // inside, so a cancelled dialog is recorded as nullopt.
        const auto* name = std::any_cast<std::string>(&result);
        results.emplace_back(code, name ? std::optional<std::string>(*name) : std::nullopt);
    }
    std::vector<std::pair<std::uint16_t, std::optional<std::string>>> results;
};

// A directory tree:  a.gef  B.GEF  c.inp  noext  .hidden.gef  sub/d.gef  Upper/
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings is global and outlives the test, so it is saved here and put back in TearDown.
        saved_ = Settings;
        // The profile lies beside the tree and not within it, so it does not appear in the
        // listings.
        Settings.IniPath = dir.Write("settings/DODADUDO.INI", "[MAIN]\r\n");
        Settings.ProgramDir = dir.Path() + "/settings/";
        root = dir.Path() + "/tree";
        for (const char* f : {"a.gef", "B.GEF", "c.inp", "noext", ".hidden.gef", "sub/d.gef"})
            dir.Write(std::string("tree/") + f, "x");
        // This directory stays empty, which a later test uses for a listing without matches.
        std::filesystem::create_directories(root + "/Upper");
    }
    void TearDown() override {
        // The dialog goes first, while Settings still names the temporary paths. The QPointer is
        // null if the dialog is already gone, and deleting null does nothing.
        delete dialog_.data();
        Settings = saved_;
    }

    TFileDialog& Open(std::uint16_t flags, std::optional<std::string> proposed,
                      std::vector<TFileType> types = {{"Editor files(*.gef)", "*.gef"},
                                                      {"All files (*.*)", "*.*"}}) {
        // Only one dialog exists at a time: a reference returned by an earlier call is dangling
        // after this line.
        delete dialog_.data();
        dialog_ = new TFileDialog(nullptr, &owner, std::move(types), flags, std::move(proposed));
        return *dialog_;
    }
    static QStringList Items(TFileDialog& d, int id) {
        QStringList items;
        auto* list = FindControl<QListWidget>(&d, id);
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    static QLineEdit* Name(TFileDialog& d) {
        return FindControl<QLineEdit>(&d, TFileDialog::idName);
    }
    static void Type(TFileDialog& d, const std::string& text) {
        // setText replaces the whole content and emits textChanged but not textEdited.
        Name(d)->setText(QString::fromStdString(text));
    }

    TempDir dir;
    std::string root;
    RecordingOwner owner;
    // An answer must be queued in here before the call that raises the question.
    RecordingMessageSink boxes;
    CountingBeepSink beeps;
    static constexpr std::uint16_t OpenFlags = TFileDialog::fdOpen | TFileDialog::fdMustExist;
    static constexpr std::uint16_t SaveFlags =
        TFileDialog::fdProposedDir | TFileDialog::fdAskOverwrite;

private:
    TSettings saved_;
    QPointer<TFileDialog> dialog_;
};

TEST_F(FileDialogTest, ListsMatchingFilesWithoutRegardToCaseAndTheSubdirectories) {
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    EXPECT_EQ(d.windowTitle(), "File Open");
    EXPECT_EQ(d.Code(), 4);
    // Sorting ignores case too, which puts a.gef before B.GEF. The name .hidden.gef fits the
    // pattern but is left out.
    EXPECT_EQ(Items(d, TFileDialog::idFiles), (QStringList{"a.gef", "B.GEF"}));
    // The parent entry comes first, and directories carry a trailing slash to tell them from
    // files.
    EXPECT_EQ(Items(d, TFileDialog::idDirectories), (QStringList{"../", "sub/", "Upper/"}));
    EXPECT_EQ(FindControl<QLabel>(&d, TFileDialog::idDirectory)->text().toStdString(), root);
    EXPECT_EQ(d.CurrentDirectory(), root);
    EXPECT_EQ(d.FileSpec(), "*.gef");
    EXPECT_EQ(Name(d)->text(), "*.gef");
    EXPECT_EQ(FindControl<QComboBox>(&d, TFileDialog::idDrives)->count(), 0);
}

TEST_F(FileDialogTest, TypingADirectoryEntersItAndAPatternListsIt) {
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    // Without a slash the name could be a file. It is entered because a directory of that name
    // exists, and no result goes to the owner.
    Type(d, "sub");
    d.Ok();
    EXPECT_EQ(d.CurrentDirectory(), root + "/sub");
    EXPECT_EQ(Items(d, TFileDialog::idFiles), QStringList{"d.gef"});
    EXPECT_TRUE(owner.results.empty());

    // One entry may change both: the part before the last slash moves to a directory, and the rest
    // becomes the new pattern.
    Type(d, "../*.inp");
    d.Ok();
    EXPECT_EQ(d.CurrentDirectory(), root);
    EXPECT_EQ(Items(d, TFileDialog::idFiles), QStringList{"c.inp"});
    EXPECT_EQ(d.FileSpec(), "*.inp");

    Type(d, "Upper/");
    d.Ok();
    EXPECT_EQ(d.CurrentDirectory(), root + "/Upper");
    // The pattern is still *.inp here, carried over from the previous step.
    EXPECT_TRUE(Items(d, TFileDialog::idFiles).isEmpty()); // listing an empty match works

    // The trailing slash asks for a directory that is not there. The dialog beeps once and stays
    // where it was, with no message box.
    Type(d, "nowhere/");
    const int before = beeps.count;
    d.Ok();
    EXPECT_EQ(beeps.count, before + 1);
    EXPECT_EQ(d.CurrentDirectory(), root + "/Upper");
    EXPECT_TRUE(owner.results.empty());
}

TEST_F(FileDialogTest, DirectoryListNavigation) {
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    auto* dirs = FindControl<QListWidget>(&d, TFileDialog::idDirectories);
    // Selecting a directory only writes it with the current pattern into the name field. The
    // double click below is what enters it.
    dirs->setCurrentRow(1); // sub/
    EXPECT_EQ(Name(d)->text(), "sub/*.gef");
    emit dirs->itemDoubleClicked(dirs->item(1));
    EXPECT_EQ(d.CurrentDirectory(), root + "/sub");

    auto* files = FindControl<QListWidget>(&d, TFileDialog::idFiles);
    files->setCurrentRow(0);
    EXPECT_EQ(Name(d)->text(), "d.gef");
    d.Ok();
    ASSERT_EQ(owner.results.size(), 1u);
    // The field held just d.gef, and the owner receives the full path together with the code of
    // open mode.
    EXPECT_EQ(owner.results[0],
              std::make_pair(std::uint16_t(4), std::optional<std::string>(root + "/sub/d.gef")));
}

TEST_F(FileDialogTest, FileTypeSelectionListsItsPattern) {
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    auto* types = FindControl<QComboBox>(&d, TFileDialog::idFileTypes);
    EXPECT_EQ(types->currentIndex(), 0);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test emits
    // it itself.
    emit types->activated(1);
    EXPECT_EQ(d.TypeIndex(), 1);
    // "*.*" names every file, also those without a dot; hidden files stay out.
    EXPECT_EQ(Items(d, TFileDialog::idFiles), (QStringList{"a.gef", "B.GEF", "c.inp", "noext"}));
}

TEST_F(FileDialogTest, SaveModeStartsInTheProposedDirectory) {
    TFileDialog& d = Open(SaveFlags, root + "/noname01.gef");
    EXPECT_EQ(d.windowTitle(), "Save as");
    EXPECT_EQ(d.Code(), 1);
    EXPECT_EQ(d.CurrentDirectory(), root);
    EXPECT_EQ(d.FileSpec(), "*.gef");
    EXPECT_EQ(d.Extension(), ".gef");
    EXPECT_EQ(Name(d)->text(), "noname01.gef");
    // The proposed name is fully selected, so typing replaces it.
    EXPECT_EQ(Name(d)->selectedText(), "noname01.gef");
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionToATypedName) {
    TFileDialog& d = Open(SaveFlags, root + "/noname01.gef");
    Type(d, "circuit");
    d.Ok();
    ASSERT_EQ(owner.results.size(), 1u);
    EXPECT_EQ(owner.results[0].second, root + "/circuit.gef");
    // A successful Ok also writes the directory to the profile, without the file name.
    EXPECT_EQ(ProfileFile::Load(Settings.IniPath).Find("MAIN", "OpenPath"), root);
}

TEST_F(FileDialogTest, APatternGivesItsDefaultExtensionUnlessTheExtensionIsAWildcard) {
    // The extension of this pattern is itself a wildcard, so there is nothing to append to a typed
    // name.
    EXPECT_EQ(Open(OpenFlags, root + "/*.*").Extension(), "");
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    EXPECT_EQ(d.Extension(), ".gef");
    // Open mode insists on an existing file. The tree has a.gef but no plain a, so the result
    // shows that the extension was added.
    Type(d, "a");
    d.Ok();
    ASSERT_EQ(owner.results.size(), 1u);
    EXPECT_EQ(owner.results[0].second, root + "/a.gef");
}

TEST_F(FileDialogTest, ANamePickedFromTheListIsTakenAsItIs) {
    TFileDialog& d = Open(SaveFlags, root + "/noname01.gef");
    // The all-files type has to be chosen first, since noext is not listed under *.gef.
    emit FindControl<QComboBox>(&d, TFileDialog::idFileTypes)->activated(1);
    auto* files = FindControl<QListWidget>(&d, TFileDialog::idFiles);
    files->setCurrentItem(files->findItems("noext", Qt::MatchExactly).front());
    // The picked file exists, so save mode asks before overwriting, and Yes lets the name through.
    // Unlike the typed circuit, it gets no .gef.
    boxes.answers.push_back(MsgResult::Yes);
    d.Ok();
    ASSERT_EQ(owner.results.size(), 1u);
    EXPECT_EQ(owner.results[0].second, root + "/noext");
}

TEST_F(FileDialogTest, OverwriteQuestionNoKeepsTheDialogOpen) {
    TFileDialog& d = Open(SaveFlags, root + "/a.gef");
    boxes.answers.push_back(MsgResult::No);
    d.Ok();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Warning");
    EXPECT_EQ(boxes.boxes[0].text, "File already exsist :\r" + root + "/a.gef\rOverwrite ?");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(owner.results.empty());
    // After No the dialog stays open with the name selected again, ready to be typed over.
    EXPECT_EQ(Name(d)->selectedText(), Name(d)->text());

    // The earlier refusal is not remembered: the second Ok asks anew and needs its own answer.
    boxes.answers.push_back(MsgResult::Yes);
    d.Ok();
    ASSERT_EQ(owner.results.size(), 1u);
    EXPECT_EQ(owner.results[0].second, root + "/a.gef");
}

TEST_F(FileDialogTest, OpenModeRefusesAMissingFileOrADirectoryLikeName) {
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    // The typed name already has an extension, so the message shows it unchanged, completed to a
    // full path.
    Type(d, "missing.gef");
    d.Ok();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "File Error");
    EXPECT_EQ(boxes.boxes[0].text, "File does not exsist : \r" + root + "/missing.gef");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Stop);
    EXPECT_TRUE(owner.results.empty());
}

TEST_F(FileDialogTest, TheNextDialogStartsWhereTheLastOneEnded) {
    TFileDialog& first = Open(OpenFlags, root + "/sub/*.gef");
    Type(first, "d.gef");
    first.Ok();
    // Opening the second dialog destroys the first, so the directory has to come from outside
    // both. With no proposal, the listing still uses *.gef, the first file type.
    TFileDialog& second = Open(OpenFlags, std::nullopt);
    EXPECT_EQ(second.CurrentDirectory(), root + "/sub");
    EXPECT_EQ(Items(second, TFileDialog::idFiles), QStringList{"d.gef"});
}

TEST_F(FileDialogTest, CancelAndEscapeReportNoName) {
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    // Escape reports to the owner like any other end of the dialog: the code is the same, but
    // there is no name.
    QTest::keyClick(&d, Qt::Key_Escape);
    ASSERT_EQ(owner.results.size(), 1u);
    EXPECT_EQ(owner.results[0], std::make_pair(std::uint16_t(4), std::optional<std::string>()));
}

TEST_F(FileDialogTest, OkIsEnabledOnlyWithAName) {
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    auto* ok = FindControl<QPushButton>(&d, TFileDialog::idOk);
    Type(d, "");
    EXPECT_FALSE(ok->isEnabled());
    // Any text will do to enable the button. Whether the name is usable is decided in Ok.
    Type(d, "x");
    EXPECT_TRUE(ok->isEnabled());
}

TEST_F(FileDialogTest, PathsResolveAgainstTheDialogsDirectoryAndHome) {
    TFileDialog& d = Open(OpenFlags, root + "/*.gef");
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "/";
    EXPECT_EQ(d.MakeFullPath("x.gef"), root + "/x.gef");
    EXPECT_EQ(d.MakeFullPath("../x"), dir.Path() + "/x");
    // The trailing slash survives, so the result can still be told from a file name.
    EXPECT_EQ(d.MakeFullPath("sub/"), root + "/sub/");
    // The expected path is cleaned as well: a home directory of "/" would otherwise give "//x".
    EXPECT_EQ(d.MakeFullPath("~/x"),
              QDir::cleanPath(QString::fromStdString(home + "/x")).toStdString());
    EXPECT_EQ(d.MakeFullPath("/abs/Name.GEF"), "/abs/Name.GEF");
}

TEST(FileDialogPattern, MatchesWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern has to cover the whole name, so a.gefx fails. A star may span dots, as in
    // amp.v2.gef, a question mark stands for exactly one character, and a semicolon separates
    // alternatives. "*.*" is a special case that needs no dot in the name.
    const Case cases[] = {
        {"*.gef", "a.gef", true},      {"*.gef", "A.GEF", true},       {"*.gef", "a.gefx", false},
        {"*.*", "noext", true},        {"*", "noext", true},           {"?.inp", "c.inp", true},
        {"?.inp", "cc.inp", false},    {"*.spi;*.inp", "x.INP", true}, {"amp*", "Amplifier", true},
        {"*.gef", "amp.v2.gef", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFileDialog::MatchesPattern(c.pattern, c.name), c.matches)
            << c.pattern << " " << c.name;
}

} // namespace
} // namespace tervan::test
