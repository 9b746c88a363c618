/*
 * Drives an editor window through saving, Save As and closing, and checks its state, the message
 * boxes it raised and the files left in a temporary directory. Tests queue the reply to a question
 * in boxes.answers before the call that asks it, and read the recorded boxes afterwards. A design
 * with a noname name takes a longer path: the save or close call returns with the Save As dialog
 * still open, and the write, plus a requested close, follows once a name is chosen there.
 */
#include "EditorFixture.h"

#include "model/DesignFile.h"
#include "resources/CommandIds.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/FileDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

namespace tervan::test {
namespace {

class EditorFileCommandsTest : public EditorTest {
protected:
    // Returns the Save As dialog on screen, or null. Pending events run first so that a dialog
    // being opened or closed has settled; the visibility test passes over a closed dialog that is
    // still a child of the window.
    TFileDialog* SaveAsDialog(TEditorWindow& w) {
        QApplication::processEvents();
        for (TFileDialog* d : w.findChildren<TFileDialog*>())
            if (d->isVisible())
                return d;
        return nullptr;
    }
    // Types a name into the Save As dialog and presses OK.
    static void Choose(TFileDialog& dialog, const std::string& name) {
        // The cast gives null both for a missing control and for one of another type. A failed
        // assertion here leaves just this helper, not the calling test.
        auto* field = dynamic_cast<QLineEdit*>(FindControl(&dialog, TFileDialog::idName));
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromStdString(name));
        auto* ok = dynamic_cast<QPushButton*>(FindControl(&dialog, TFileDialog::idOk));
        ASSERT_NE(ok, nullptr);
        ok->click();
        QApplication::processEvents();
    }
};

// The directory does not count: /noname01.d/amp.gef is false. The file name has to start with
// lower-case noname (my-noname01 and Noname01 fail), the extension may be absent, and what follows
// matters too: nonameab passes, nonamexyz does not.
TEST(NonameRuleTest, NamesThatSaveAsksANameFor) {
    const struct {
        const char* name;
        bool noname;
    } cases[] = {
        {"/p/noname01.gef", true},  {"/p/noname.gef", true},       {"/p/nonameab.gef", true},
        {"/p/noname100.gef", true}, {"/p/circuit.gef", false},     {"/p/nonamexyz.gef", false},
        {"/p/Noname01.gef", false}, {"/p/noname01", true},         {"/noname01.d/amp.gef", false},
        {"/p/a.gef", false},        {"/p/my-noname01.gef", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNonameDesign(c.name), c.noname) << c.name;
}

// Closing a modified design: what the user answers, and what follows.
TEST_F(EditorFileCommandsTest, CanCloseAnswers) {
    // An empty answer means that no question may appear. In the noname row Yes gives canClose
    // false although nothing failed, because a name still has to be chosen in Save As.
    const struct {
        const char* file;
        bool modified;
        std::optional<MsgResult> answer;
        bool canClose;
        bool written;
        bool saveAsOpen;
    } cases[] = {
        {"circuit.gef", false, std::nullopt, true, false, false},
        {"circuit.gef", true, MsgResult::Cancel, false, false, false},
        {"circuit.gef", true, MsgResult::No, true, false, false},
        {"circuit.gef", true, MsgResult::Yes, true, true, false},
        {"noname01.gef", true, MsgResult::Yes, false, false, true},
        // A failed write (a directory of that name) keeps the window open.
        {"taken.gef", true, MsgResult::Yes, false, false, false},
    };
    // A regular file cannot be written over a directory, not even by root, so this save fails for
    // whoever runs the test.
    std::filesystem::create_directories(dir.File("taken.gef"));
    int number = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(c.modified ? " modified" : ""));
        // Each row gets its own window, so an open dialog or a pending close does not carry over.
        // The message sink and the directory are shared, which is why the recorded boxes are
        // cleared below.
        TEditorWindow w(nullptr, number++);
        Show(w);
        w.Design().FileName = dir.File(c.file);
        w.SetModified(c.modified);
        boxes.boxes.clear();
        if (c.answer)
            boxes.answers.push_back(*c.answer);
        EXPECT_EQ(w.CanClose(), c.canClose);
        if (c.answer) {
            ASSERT_FALSE(boxes.boxes.empty());
            EXPECT_EQ(boxes.boxes[0].title, "Tervan");
            EXPECT_EQ(boxes.boxes[0].text,
                      "File has changed : \r" + dir.File(c.file) + "\rSave file before closing ?");
            EXPECT_EQ(boxes.boxes[0].buttons, MsgButtons::YesNoCancel);
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        // circuit.gef stays on disk once written, so the rows that expect no file have to come
        // before its Yes row. Testing for a regular file keeps the taken.gef directory from
        // counting as written.
        EXPECT_EQ(std::filesystem::is_regular_file(dir.File(c.file)), c.written);
        EXPECT_EQ(w.Modified(), c.modified && !c.written);
        EXPECT_EQ(w.OpenDialogs() & dbSaveAs, c.saveAsOpen ? dbSaveAs : 0);
        EXPECT_EQ(w.CloseAfterSave(), c.saveAsOpen);
        if (std::string(c.file) == "taken.gef") {
            ASSERT_EQ(boxes.boxes.size(), 2u);
            EXPECT_EQ(boxes.boxes[1].title, "Disk Write Error");
        }
    }
}

TEST_F(EditorFileCommandsTest, SaveOnANewDesignOpensSaveAsAndTheChosenNameIsWritten) {
    TEditorWindow& w = Window();
    w.SetModified(true);
    w.Command(cmSave);
    EXPECT_EQ(w.OpenDialogs(), dbSaveAs);
    TFileDialog* dialog = SaveAsDialog(w);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Code(), TFileDialog::SaveCode);
    w.Command(cmSaveAs); // the open dialog comes forward, no second one
    EXPECT_EQ(w.findChildren<TFileDialog*>().size(), 1u);

    Choose(*dialog, dir.File("amp"));
    EXPECT_EQ(w.OpenDialogs(), 0);
    EXPECT_EQ(w.Design().FileName, dir.File("amp.gef"));
    EXPECT_EQ(w.StatusLine1(), "Window :");
    EXPECT_EQ(w.StatusLine2(), dir.File("amp.gef"));
    EXPECT_EQ(w.windowTitle().toStdString(), dir.File("amp.gef") + " - No Title");
    EXPECT_FALSE(w.Modified());
    EXPECT_TRUE(std::filesystem::exists(dir.File("amp.gef")));
    EXPECT_TRUE(w.isVisible()) << "no close was asked for";

    // Save now writes in place.
    w.SetModified(true);
    w.Command(cmSave);
    EXPECT_EQ(w.OpenDialogs(), 0);
    EXPECT_FALSE(w.Modified());
}

TEST_F(EditorFileCommandsTest, YesOnANewDesignClosesTheWindowOnceSaveAsHasWritten) {
    TEditorWindow& w = Window();
    w.SetModified(true);
    boxes.answers.push_back(MsgResult::Yes);
    // close() returns false because the close is refused while Save As waits; the window goes away
    // later, without a second close call from the test.
    EXPECT_FALSE(w.close());
    ASSERT_TRUE(w.isVisible());
    TFileDialog* dialog = SaveAsDialog(w);
    ASSERT_NE(dialog, nullptr);
    Choose(*dialog, dir.File("first.gef"));
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(dir.File("first.gef")));
    EXPECT_FALSE(w.isVisible());
}

TEST_F(EditorFileCommandsTest, ACancelledSaveAsForgetsTheCloseItWasFor) {
    TEditorWindow& w = Window();
    w.SetModified(true);
    boxes.answers.push_back(MsgResult::Yes);
    // This leaves a pending close behind, which Cancel has to drop. If the flag survived, the
    // later Save As would close the window.
    EXPECT_FALSE(w.CanClose());
    ASSERT_TRUE(w.CloseAfterSave());
    SaveAsDialog(w)->Cancel();
    EXPECT_FALSE(w.CloseAfterSave());
    EXPECT_EQ(w.OpenDialogs(), 0);

    // A later Save As writes and leaves the window open.
    w.Command(cmSaveAs);
    Choose(*SaveAsDialog(w), dir.File("later.gef"));
    QApplication::processEvents();
    EXPECT_TRUE(std::filesystem::exists(dir.File("later.gef")));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(EditorFileCommandsTest, AFailedSaveKeepsTheOldFileAndTheDesignModified) {
    const std::string good = dir.Write("good.gef", "old contents");
    std::filesystem::create_directories(dir.File("taken.gef"));
    std::filesystem::create_directories(dir.File("locked"));
    const std::string locked = dir.Write("locked/amp.gef", "old contents");
    // Mode 0555 forbids creating, renaming or removing entries in the directory, while the file's
    // own mode stays as it was.
    chmod(dir.File("locked").c_str(), 0555);
    // Root ignores these permission bits, so the locked row would not fail and is left out.
    const bool root = getuid() == 0;
    struct Case {
        std::string file;
        std::string keeps;
    };
    std::vector<Case> cases = {{dir.File("taken.gef"), ""}};
    if (!root)
        cases.push_back({locked, "old contents"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TEditorWindow& w = Window();
        w.Design().FileName = c.file;
        w.SetModified(true);
        boxes.boxes.clear();
        EXPECT_FALSE(w.Save());
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "Disk Write Error");
        EXPECT_TRUE(w.Modified());
        if (!c.keeps.empty()) {
            EXPECT_EQ(TempDir::Read(c.file), c.keeps);
        }
    }
    // Write permission is needed again before the directory's entries can be deleted.
    chmod(dir.File("locked").c_str(), 0755);
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken.gef")));
    EXPECT_EQ(TempDir::Read(good), "old contents");
}

TEST_F(EditorFileCommandsTest, SaveReopenCompare) {
    TEditorWindow& w = Window();
    TDesign& d = w.Design();
    TNode* a = AddNode(d, {0, 40});
    TComponent* r = TComponent::Place(d, kResistor, {0, 0}, d.TakeNameNumber(kResistor));
    r->State = osNormal;
    AddWire(d, a, r->Pins[1].Node);
    d.Title = "Divider";
    w.Analyses().AC.Points = "20";
    d.FileName = dir.File("divider.gef");
    w.SetZoom(200);
    w.SetModified(true);
    ASSERT_TRUE(w.Save());
    EXPECT_FALSE(w.Modified());

    std::ifstream in(dir.File("divider.gef"), std::ios::binary);
    TEditorWindow back(nullptr, in, dir.File("divider.gef"));
    ASSERT_EQ(back.LoadStatus(), 0);
    // The resistor and the wire are the objects; the nodes are the free one and the resistor's two
    // pins.
    EXPECT_EQ(back.Design().Objects.size(), 2u);
    EXPECT_EQ(back.Design().Nodes.size(), 3u);
    EXPECT_EQ(back.Design().Title, "Divider");
    EXPECT_EQ(back.Analyses(), w.Analyses());
    EXPECT_EQ(back.Zoom(), 200);
    // Written again, the reopened design gives the same file.
    const std::string original = TempDir::Read(dir.File("divider.gef"));
    back.SetModified(true);
    ASSERT_TRUE(back.WriteDesignFile());
    // Comparing whole files also catches differences in fields that the checks above do not name.
    EXPECT_EQ(TempDir::Read(dir.File("divider.gef")), original);
}

} // namespace
} // namespace tervan::test
