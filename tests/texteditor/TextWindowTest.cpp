/*
 * Runs text windows inside a real, shown frame and checks what a user would see: captions, bars,
 * menu items, message boxes, dialogs and the bytes on disk. The fixture opens files through the
 * frame, edits through the editor widget and sends menu commands by number, while message boxes
 * are recorded and answered from a prepared list. Much of the work under test is posted or
 * deferred, so events must be processed before its outcome is checked. A window that has closed is
 * deleted, and its pointer must not be used afterwards.
 */
#include "texteditor/TextWindow.h"

#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/FileDialog.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuResources.h"
#include "shell/gui/TopBar.h"
#include "shell/gui/WindowMakers.h"
#include "texteditor/ReplaceDialog.h"
#include "texteditor/SearchDialog.h"
#include "texteditor/TextControl.h"

#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"
#include "tests/texteditor/QtApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include <filesystem>
#include <memory>

namespace tervan {
namespace {

// A shown frame with the text windows registered, and a temporary directory.
class TextWindowTest : public ::testing::Test {
protected:
    // The application object must exist before the first widget, and the text windows are
    // registered before the frame opens a file. The events are processed so that showing and
    // layout are finished when the test body starts.
    void SetUp() override {
        test::EnsureApplication();
        RegisterTextWindows();
        frame = std::make_unique<TDivuzFrame>();
        frame->resize(900, 700);
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The windows go first, without questions.
        Flush();
        // Deleting a sub window directly bypasses its close handling, so a text left modified by a
        // test raises no question. The list is a copy, so it stays valid while its windows are
        // deleted.
        for (QMdiSubWindow* sub : frame->Client()->subWindowList())
            delete sub;
        frame.reset();
        QApplication::processEvents();
    }

    // Takes the frame's own route for opening by name and returns whatever text window is active
    // afterwards. The result is null when no sub window is active or the active one is not a text
    // window.
    TTextWindow* Open(const std::string& path) {
        frame->OpenFileByName(path);
        QApplication::processEvents();
        return Current();
    }
    TTextWindow* Current() const {
        QMdiSubWindow* sub = frame->ActiveSubWindow();
        return sub ? qobject_cast<TTextWindow*>(sub->widget()) : nullptr;
    }
    // Returns the window it made, whichever one is active; no file name is given, which makes the
    // text untitled.
    TTextWindow* NewUntitled() {
        auto* window = new TTextWindow(frame.get(), std::nullopt);
        frame->AddChild(window);
        QApplication::processEvents();
        return window;
    }
    int WindowCount() const { return static_cast<int>(frame->Client()->subWindowList().size()); }
    // Inserts at the caret as an edit of the document, so the modified state follows, but no key
    // event is sent and the key handling of the editor is not run.
    static void Type(TTextWindow* w, const QString& text) { w->Editor()->insertPlainText(text); }
    // Setting the position without KeepAnchor moves the anchor too, so an earlier selection is
    // dropped.
    static void Place(TTextWindow* w, int position) {
        QTextCursor c = w->Editor()->textCursor();
        c.setPosition(position);
        w->Editor()->setTextCursor(c);
    }
    // Objects released with deleteLater are not reliably removed by processEvents outside a
    // running event loop, so their deletion events are sent explicitly. The first call runs the
    // posted work that may itself schedule deletions.
    static void Flush() {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The widget's parent is the sub window, and closing that asks the text window whether it may
    // go. If it agrees, w is dangling on return; callers may go on using it only when the close
    // was refused.
    static void CloseWindow(TTextWindow* w) {
        w->parentWidget()->close();
        Flush();
    }
    // Only visible dialogs count, because a finished one is hidden at once but lives on until its
    // deferred deletion.
    template <typename T> static std::vector<T*> Dialogs() {
        std::vector<T*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible())
                found.push_back(d);
        return found;
    }
    QAction* TextMenuItem(std::uint16_t id) { return frame->Menu(mkText).FindItem(id); }

    test::TempDir dir;
    // Declared before the frame, so it is destroyed after it and can still take a box raised while
    // the frame goes.
    test::RecordingMessageSink boxes;
    std::unique_ptr<TDivuzFrame> frame;
};

TEST_F(TextWindowTest, CaretPositionIsColumnAndLine) {
    TTextWindow* w = Open(dir.Write("two.inp", "abc\r\ndef\r\n"));
    ASSERT_NE(w, nullptr);
    struct Case {
        int position;
        int column;
        int line;
    };
    const Case cases[] = {{3, 3, 1}, {4, 0, 2}, {0, 0, 1}, {7, 3, 2}, {8, 0, 3}};
    for (const Case& c : cases) {
        Place(w, c.position);
        EXPECT_EQ(frame->TopBar()->CursorX(), c.column) << c.position;
        EXPECT_EQ(frame->TopBar()->CursorY(), c.line) << c.position;
    }
    // The end of a selection counts.
    QTextCursor c = w->Editor()->textCursor();
    c.setPosition(0);
    c.setPosition(6, QTextCursor::KeepAnchor);
    w->Editor()->setTextCursor(c);
    EXPECT_EQ(frame->TopBar()->PositionText(), "(2,2)");
}

TEST_F(TextWindowTest, CaretLineBeyondBarRangeShowsLargest) {
    // 40000 line ends make 40001 lines, more than the 32767 the bar can show, so the last line
    // number is held at that limit.
    TTextWindow* w = Open(dir.Write("long.inp", std::string(40000, '\n')));
    ASSERT_NE(w, nullptr);
    w->Editor()->moveCursor(QTextCursor::End);
    EXPECT_EQ(frame->TopBar()->PositionText(), "(0,32767)");
}

// Caption needs no window. Only the title part is limited to 40 characters, so 45 letters lose
// five while the longer path stays whole; an empty title also drops the separator.
TEST(TextWindowCaptionTest, FrameTitleIsCutPathIsNot) {
    const std::string path = "/home/someone/projects/filters/lowpass-second-order.inp";
    EXPECT_EQ(TTextWindow::Caption("Tervan", path), QString::fromStdString("Tervan - " + path));
    EXPECT_EQ(TTextWindow::Caption(QString(45, 'T'), std::nullopt),
              QString(40, 'T') + " - (Untitled)");
    EXPECT_EQ(TTextWindow::Caption("", std::nullopt), "(Untitled)");
}

// Qt puts a maximized child's caption into the frame's title; a caption made
// then must not take it in.
TEST_F(TextWindowTest, CaptionWhileAChildIsMaximizedIsNotNested) {
    TTextWindow* first = Open(dir.Write("a.inp", "x\n"));
    ASSERT_NE(first, nullptr);
    frame->ActiveSubWindow()->showMaximized();
    QApplication::processEvents();
    // Makes sure the frame's title really holds a child caption in brackets; without that the
    // checks below would prove nothing.
    ASSERT_TRUE(frame->windowTitle().contains('[')) << frame->windowTitle().toStdString();
    const std::string second = dir.Write("b.inp", "y\n");
    TTextWindow* w = Open(second);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "Tervan - " + second);
    // Renaming builds the caption a second time, by another route than opening, under the same
    // maximized state.
    w->SetFileName(dir.File("c.inp"));
    EXPECT_EQ(w->windowTitle().toStdString(), "Tervan - " + dir.File("c.inp"));
}

TEST_F(TextWindowTest, FocusShowsTextWindowStateInBarsAndMenus) {
    const std::string path = dir.Write("a.inp", "x\n");
    TTextWindow* w = Open(path);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(frame->SelectedMenu(), mkText);
    EXPECT_EQ(frame->TopBar()->Line1(), "Editing File");
    EXPECT_EQ(frame->TopBar()->Line2(), QString::fromStdString(path));
    EXPECT_EQ(frame->TopBar()->Zoom(), 0);
    EXPECT_FALSE(frame->HintBar()->Modified());
    EXPECT_FALSE(TextMenuItem(24333)->isEnabled());
    EXPECT_EQ(w->windowTitle(), QString::fromStdString("Tervan - " + path));
    // The editor starts one pixel outside the window and is two pixels larger each way, so it
    // reaches one pixel past every side.
    EXPECT_EQ(w->Editor()->geometry(), QRect(-1, -1, w->width() + 2, w->height() + 2));

    // Loading leaves the caret at the start, so the letter goes in front of the "x" and the saved
    // file reads "yx". The change reaches the hint bar and the menu without events being processed
    // in between.
    Type(w, "y");
    EXPECT_TRUE(frame->HintBar()->Modified());
    EXPECT_TRUE(TextMenuItem(24333)->isEnabled());
    EXPECT_EQ(TextMenuItem(24333)->text(), "&Save\tF2");
    w->Command(24333);
    EXPECT_FALSE(frame->HintBar()->Modified());
    EXPECT_FALSE(TextMenuItem(24333)->isEnabled());
    EXPECT_EQ(test::TempDir::Read(path), "yx\n");
}

TEST_F(TextWindowTest, PasteItemFollowsClipboard) {
    TTextWindow* w = Open(dir.Write("a.inp", "hello"));
    ASSERT_NE(w, nullptr);
    // The clipboard belongs to the whole application and may hold text from elsewhere, so the test
    // empties it to start from a known state.
    QApplication::clipboard()->clear();
    QApplication::processEvents();
    EXPECT_FALSE(TextMenuItem(24322)->isEnabled());
    QTextCursor c = w->Editor()->textCursor();
    c.setPosition(0);
    // Selects "he" for the copy command. Pasted at position 5 it makes "hellohe", and the last
    // command takes the paste back.
    c.setPosition(2, QTextCursor::KeepAnchor);
    w->Editor()->setTextCursor(c);
    w->Command(24321);
    QApplication::processEvents();
    EXPECT_TRUE(TextMenuItem(24322)->isEnabled());
    Place(w, 5);
    w->Command(24322);
    EXPECT_EQ(w->Editor()->Text(), "hellohe");
    w->Command(24325);
    EXPECT_EQ(w->Editor()->Text(), "hello");
}

// The editor holds plain "\n" whatever the file used. Saving therefore has to bring back the
// file's own line ends, also for a line typed later; an empty file, which shows none, gets "\n".
TEST_F(TextWindowTest, LineEndsOfTheFileAreKept) {
    struct Case {
        const char* bytes;
        const char* saved;
    };
    const Case cases[] = {
        {"R1 1 0 1K\r\n.END\r\n", "* x\r\nR1 1 0 1K\r\n.END\r\n"},
        {"R1 1 0 1K\n.END\n", "* x\nR1 1 0 1K\n.END\n"},
        {"", "* x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string path = dir.Write("le.inp", c.bytes);
        TTextWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        Place(w, 0);
        Type(w, "* x\n");
        EXPECT_TRUE(w->Save());
        EXPECT_EQ(test::TempDir::Read(path), c.saved);
        CloseWindow(w);
    }
    // Checked after the whole loop: the windows were saved before closing, so no round had a
    // reason to ask or complain.
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TextWindowTest, SaveWritesNothingWhenNotModified) {
    const std::string path = dir.Write("a.inp", "old\n");
    TTextWindow* w = Open(path);
    // Changes the file behind the window's back. An unmodified save must succeed without touching
    // it; writing would put "old" back over the newer text.
    dir.Write("a.inp", "changed elsewhere\n");
    EXPECT_TRUE(w->Save());
    EXPECT_EQ(test::TempDir::Read(path), "changed elsewhere\n");
}

// Each row gives the answers to the question, whether the window goes and what the file then
// holds. The file is written afresh for every row, so one row's save cannot affect the next.
TEST_F(TextWindowTest, ClosePrompts) {
    struct Case {
        const char* name;
        bool modify;
        std::vector<MsgResult> answers;
        bool closes;
        const char* onDisk;
    };
    const Case cases[] = {
        {"unmodified closes without a question", false, {}, true, "abc\n"},
        {"Yes saves and closes", true, {MsgResult::Yes}, true, "!abc\n"},
        {"No closes without saving", true, {MsgResult::No}, true, "abc\n"},
        {"Cancel keeps the window", true, {MsgResult::Cancel}, false, "abc\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("c.inp", "abc\n");
        TTextWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        if (c.modify)
            Type(w, "!");
        boxes.Clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        // Counted before the close, so the check holds whatever number of windows is open.
        const int before = WindowCount();
        CloseWindow(w);
        EXPECT_EQ(WindowCount(), c.closes ? before - 1 : before);
        EXPECT_EQ(test::TempDir::Read(path), c.onDisk);
        if (c.modify) {
            ASSERT_EQ(boxes.boxes.size(), 1u);
            EXPECT_EQ(boxes.boxes[0].title, "File Changed");
            EXPECT_EQ(boxes.boxes[0].text, "File \"" + path + "\" has changed.  Save?");
            EXPECT_EQ(boxes.boxes[0].buttons, MsgButtons::YesNoCancel);
        } else {
            EXPECT_TRUE(boxes.boxes.empty());
        }
        // A refused close leaves the window open. Clearing the modified mark lets it go without a
        // question, so that it does not stay around for a later row.
        if (!c.closes) {
            w->Editor()->SetModified(false);
            CloseWindow(w);
        }
    }
}

// Closing an untitled text takes two stages. Answering Yes cannot save at once, so the close is
// refused, Save As opens, and the wish to close is remembered in a bit beside the dialog's own
// bit. A completed save then finishes the close, while cancelling drops both bits.
TEST_F(TextWindowTest, UntitledYesKeepsWindowUntilSavedAs) {
    TTextWindow* w = NewUntitled();
    EXPECT_EQ(w->windowTitle(), "Tervan - (Untitled)");
    Type(w, "* new\n");
    boxes.answers = {MsgResult::Yes};
    CloseWindow(w);
    ASSERT_EQ(boxes.Texts(), std::vector<std::string>{"Untitled file has changed. Save?"});
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(w->OpenDialogs(), TTextWindow::dlgSaveAs | TTextWindow::CloseAfterSave);
    auto dialogs = Dialogs<TFileDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->windowTitle(), "Save as");

    // Save As again while its dialog is open makes no second one.
    w->Command(24334);
    EXPECT_EQ(Dialogs<TFileDialog>().size(), 1u);

    // Cancelling the dialog keeps the window and forgets the close.
    dialogs[0]->Cancel();
    QApplication::processEvents();
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(w->OpenDialogs(), 0);

    // The second attempt asks again, which shows that the cancelled one left nothing behind.
    boxes.answers = {MsgResult::Yes};
    CloseWindow(w);
    dialogs = Dialogs<TFileDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    const std::string path = dir.File("saved.inp");
    FindControl<QLineEdit>(dialogs[0], TFileDialog::idName)->setText(QString::fromStdString(path));
    // Accepting the dialog saves and then carries out the remembered close. After the flush the
    // window is deleted, so only the file and the window count are checked.
    dialogs[0]->Ok();
    Flush();
    EXPECT_EQ(test::TempDir::Read(path), "* new\n");
    EXPECT_EQ(WindowCount(), 0);
}

TEST_F(TextWindowTest, UnreadableFileShowsItsBox) {
    test::CountingBeepSink beeps;
    struct Case {
        std::string path;
        const char* text;
    };
    // A directory that bears a file's name exists but cannot be read as a file, which gives the
    // second kind of error.
    std::filesystem::create_directory(dir.File("folder.inp"));
    const Case cases[] = {
        {dir.File("missing.inp"), "File not found."},
        {dir.File("folder.inp"), "File access denied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        boxes.Clear();
        TTextWindow* w = Open(c.path);
        // A failed open still yields a window, but an empty and untitled one, so it is no longer
        // tied to the path that could not be read.
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "IO Error");
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_TRUE(w->IsNewFile());
        EXPECT_EQ(w->Editor()->Text(), "");
        // Saving it asks for a name instead of writing over the file.
        Type(w, "x");
        // False means not saved yet: the text is waiting for a name in the Save As dialog.
        EXPECT_FALSE(w->Save());
        EXPECT_TRUE(w->OpenDialogs() & TTextWindow::dlgSaveAs);
        for (TFileDialog* d : Dialogs<TFileDialog>())
            d->Cancel();
        // The typed letter is given up here; otherwise the close would ask about it.
        w->Editor()->SetModified(false);
        CloseWindow(w);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.inp")));
}

// A failed write must lose nothing: the text stays modified, the bars and the save item say so,
// and the window refuses to close even though the answer was Yes.
TEST_F(TextWindowTest, FailedWriteKeepsTextModified) {
    std::filesystem::create_directory(dir.File("d"));
    const std::string path = dir.Write("d/f.inp", "old\n");
    TTextWindow* w = Open(path);
    ASSERT_NE(w, nullptr);
    Type(w, "new ");
    // The file's directory is replaced by a plain file: nothing can be written.
    std::filesystem::rename(dir.File("d"), dir.File("moved"));
    dir.Write("d", "not a directory");
    boxes.Clear();
    EXPECT_FALSE(w->Save());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "IO Error");
    EXPECT_TRUE(w->Editor()->IsModified());
    EXPECT_TRUE(frame->HintBar()->Modified());
    EXPECT_TRUE(TextMenuItem(24333)->isEnabled());

    // A close whose save fails keeps the window.
    boxes.answers = {MsgResult::Yes};
    CloseWindow(w);
    EXPECT_EQ(WindowCount(), 1);
    // The original file, now under the moved directory, still has its old contents.
    EXPECT_EQ(test::TempDir::Read(dir.File("moved/f.inp")), "old\n");
}

// Walks both dialogs through one window in turn. They share its search record, and each must clear
// its bit in OpenDialogs when it ends.
TEST_F(TextWindowTest, SearchAndReplaceDialogs) {
    TTextWindow* w = Open(dir.Write("s.inp", "R1 1 0 1K\nR2 2 0 1k\nR3 3 0 2K\n"));
    ASSERT_NE(w, nullptr);
    Place(w, 0);
    w->Command(24326);
    auto searches = Dialogs<TSearchDialog>();
    ASSERT_EQ(searches.size(), 1u);
    w->Command(24326);
    EXPECT_EQ(Dialogs<TSearchDialog>().size(), 1u);
    EXPECT_TRUE(w->OpenDialogs() & TTextWindow::dlgSearch);

    FindControl<QLineEdit>(searches[0], TSearchDialog::idText)->setText("1k");
    FindControl<QPushButton>(searches[0], TSearchDialog::idSearch)->click();
    EXPECT_EQ(w->Editor()->textCursor().selectedText(), "1K");
    FindControl<QPushButton>(searches[0], TSearchDialog::idSearch)->click();
    EXPECT_EQ(w->Editor()->textCursor().selectedText(), "1k");
    FindControl<QCheckBox>(searches[0], TSearchDialog::idMatchCase)->setChecked(true);
    FindControl<QPushButton>(searches[0], TSearchDialog::idSearch)->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"\"1k\" not found."});
    FindControl<QPushButton>(searches[0], TSearchDialog::idCancel)->click();
    QApplication::processEvents();
    EXPECT_TRUE(Dialogs<TSearchDialog>().empty());
    EXPECT_EQ(w->OpenDialogs(), 0);

    Place(w, 0);
    w->Command(24327);
    auto replaces = Dialogs<TReplaceDialog>();
    ASSERT_EQ(replaces.size(), 1u);
    FindControl<QLineEdit>(replaces[0], TReplaceDialog::idSearchFor)->setText("K");
    FindControl<QLineEdit>(replaces[0], TReplaceDialog::idReplaceWith)->setText("MEG");
    FindControl<QCheckBox>(replaces[0], TReplaceDialog::idAll)->setChecked(true);
    FindControl<QPushButton>(replaces[0], TReplaceDialog::idOk)->click();
    // OK only posts the replace; the text is unchanged until the events are processed.
    QApplication::processEvents();
    EXPECT_EQ(w->Editor()->Text(), "R1 1 0 1MEG\nR2 2 0 1MEG\nR3 3 0 2MEG\n");
    EXPECT_EQ(w->OpenDialogs(), 0);
    EXPECT_TRUE(TextMenuItem(24333)->isEnabled());
    EXPECT_TRUE(frame->HintBar()->Modified());

    // The dialogs start empty each time.
    w->Command(24327);
    replaces = Dialogs<TReplaceDialog>();
    ASSERT_EQ(replaces.size(), 1u);
    EXPECT_TRUE(FindControl<QLineEdit>(replaces[0], TReplaceDialog::idSearchFor)->text().isEmpty());
    EXPECT_FALSE(FindControl<QCheckBox>(replaces[0], TReplaceDialog::idAll)->isChecked());

    // A window that goes ends its dialogs.
    w->Editor()->SetModified(false);
    CloseWindow(w);
    EXPECT_TRUE(Dialogs<TReplaceDialog>().empty());
}

TEST_F(TextWindowTest, MouseHints) {
    TTextWindow* w = Open(dir.Write("a.inp", "abc\ndef\n"));
    ASSERT_NE(w, nullptr);
    Place(w, 5);
    ASSERT_EQ(frame->TopBar()->PositionText(), "(1,2)");
    // Sends the event straight to the widget, so the result does not depend on the real pointer or
    // on which window lies on top.
    const auto move = [](QWidget* target) {
        QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), target->mapToGlobal(QPointF(3, 3)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &e);
    };
    struct Case {
        QWidget* target;
        std::uint16_t hint;
    };
    const Case cases[] = {
        {w->Editor()->verticalScrollBar(), 20},
        {w->Editor()->viewport(), 1},
        {w->Editor()->horizontalScrollBar(), 9},
        {w, 1},
    };
    for (const Case& c : cases) {
        // Sets a number that no row expects, so a hint left over from the row before cannot pass
        // for a new one.
        frame->HintBar()->SetHint(48);
        move(c.target);
        EXPECT_EQ(frame->HintBar()->HintNumber(), c.hint) << c.target->metaObject()->className();
    }
    // A mouse move over the text of the active window shows (0,0).
    EXPECT_EQ(frame->TopBar()->PositionText(), "(0,0)");

    w->Command(24326);
    auto searches = Dialogs<TSearchDialog>();
    ASSERT_EQ(searches.size(), 1u);
    // The button's hint comes from the dialog's event filter, which reacts to an enter event
    // without any movement.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(FindControl<QPushButton>(searches[0], TSearchDialog::idSearch),
                                &enter);
    EXPECT_EQ(frame->HintBar()->HintNumber(), TSearchDialog::SearchButtonHint);
}

TEST_F(TextWindowTest, AutoFocusActivatesWindowUnderMouse) {
    // The setting is shared by the whole program, so its value is kept here and put back at the
    // end.
    const bool saved = Settings.AutoFocus;
    Settings.AutoFocus = true;
    TTextWindow* first = Open(dir.Write("a.inp", "a"));
    TTextWindow* second = Open(dir.Write("b.inp", "b"));
    ASSERT_EQ(Current(), second);
    QMouseEvent e(QEvent::MouseMove, QPointF(3, 3), QPointF(3, 3), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    // The first window is not active, yet its editor gets the move. That alone must activate it
    // and bring its path into the top bar.
    QCoreApplication::sendEvent(first->Editor()->viewport(), &e);
    EXPECT_EQ(Current(), first);
    EXPECT_EQ(frame->TopBar()->Line2(), QString::fromStdString(dir.File("a.inp")));
    Settings.AutoFocus = saved;
}

TEST_F(TextWindowTest, StartSimulationRunsOnlyOnSavedFile) {
    std::vector<std::string> runs;
    // The hook stands in for the simulation and notes each file it is given. It holds a reference
    // to the local list, so it is removed before the list goes out of scope.
    TextWindowSimulation() = [&runs](TTextWindow&, const std::string& file) {
        runs.push_back(file);
    };
    const std::string path = dir.Write("run.inp", "R1 1 0 1K\n");
    TTextWindow* titled = Open(path);
    Type(titled, "* ");
    // The text is modified at this point. The file read below contains the new "* ", so the
    // command saves before it runs.
    titled->Command(301);
    EXPECT_EQ(runs, std::vector<std::string>{path});
    EXPECT_EQ(test::TempDir::Read(path), "* R1 1 0 1K\n");

    // An untitled text is not run: a box says it needs a name first.
    TTextWindow* untitled = NewUntitled();
    Type(untitled, "R1 1 0 1K\n");
    boxes.Clear();
    untitled->Command(301);
    EXPECT_EQ(runs.size(), 1u);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Simmulation error");
    // Starting an untitled text does not lead on to a Save As dialog, unlike saving or closing it.
    EXPECT_EQ(untitled->OpenDialogs(), 0);
    TextWindowSimulation() = nullptr;
}

TEST_F(TextWindowTest, OutputFilesOpenAsTextWithoutGraphWindow) {
    // With the maker for graph windows removed, registering again must leave output files with a
    // window that can open them. The extension is taken from the settings, so the test follows
    // whatever is configured.
    WindowMakers().OpenGraph = nullptr;
    RegisterTextWindows();
    TTextWindow* w = Open(dir.Write("amp." + Settings.OutputExt, "table\n"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Editor()->Text(), "table\n");
}

} // namespace
} // namespace tervan
