/*
 * Loads texts into the editor in slices, or reads them on a thread first, and checks that the
 * outcome equals the same text set in one step. A load moves on while the event loop runs, or is
 * completed at once by a command that needs the whole text. The tests therefore control how far it
 * gets: Open() leaves it unfinished, processEvents() advances it and WaitLoaded() runs it to its
 * end. Most of them use a shown TDivuzFrame and check its hint bar and recorded boxes along with
 * the editor; the slice tests at the end do without the frame.
 */
#include "texteditor/TextControl.h"
#include "texteditor/TextFile.h"
#include "texteditor/TextLoader.h"
#include "texteditor/TextWindow.h"

#include "shell/gui/DivuzFrame.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuResources.h"

#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"
#include "tests/texteditor/QtApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTextBlock>

#include <filesystem>
#include <functional>
#include <memory>

namespace tervan {
namespace {

constexpr int First = static_cast<int>(TTextLoader::FirstSliceLines);
constexpr int Slice = static_cast<int>(TTextLoader::SliceLines);
// Lines of Lines() that make a file the window reads on a thread.
constexpr int BackgroundLines = static_cast<int>(TTextWindow::ReadAtOnceLimit / 12);

// count netlist lines with the given line end; the last one reads
// "RLAST 9 0 1K", and may go without its line end.
std::string Lines(int count, const std::string& lineEnd = "\n", bool lastEnded = true) {
    std::string text;
    // Counting starts at 1 because RLAST is the last of the count lines: Lines(3) gives R1, R2 and
    // RLAST.
    for (int i = 1; i < count; ++i)
        text += "R" + std::to_string(i) + " 1 0 1K" + lineEnd;
    text += "RLAST 9 0 1K";
    if (lastEnded)
        text += lineEnd;
    return text;
}

// What a control that gets the file's text in one step holds.
struct TWholeText {
    std::string text;
    int blocks;
};
// Gives the reference for a sliced load. The bytes go through SplitLineEnds first, so the control
// gets plain line breaks, and the block count is kept because a wrong cut would show there as a
// block too many or too few.
TWholeText InOneStep(const std::string& bytes) {
    TTextControl control;
    control.SetText(SplitLineEnds(bytes).Text);
    return {control.Text(), control.document()->blockCount()};
}

class TextLoadingTest : public ::testing::Test {
protected:
    // The application has to exist before any widget is made, and the text windows are registered
    // before the frame is asked to open a file.
    void SetUp() override {
        test::EnsureApplication();
        RegisterTextWindows();
        frame = std::make_unique<TDivuzFrame>();
        frame->resize(900, 700);
        frame->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        // The loop runs over a copy of the list, so deleting the windows does not disturb it. They
        // go while the frame and its hint bar still exist.
        for (QMdiSubWindow* sub : frame->Client()->subWindowList())
            delete sub;
        frame.reset();
        QApplication::processEvents();
    }

    // Opens a file without running the event loop, so that a long text is
    // still loading.
    TTextWindow* Open(const std::string& path) {
        // Gives null when no window is active or the active one holds something other than a
        // TTextWindow, so callers check the result before they go on.
        frame->OpenFileByName(path);
        QMdiSubWindow* sub = frame->ActiveSubWindow();
        return sub ? qobject_cast<TTextWindow*>(sub->widget()) : nullptr;
    }
    static void WaitLoaded(TTextWindow* w) {
        // Works for a load in slices and for a read on a thread alike, as IsLoading() stays true
        // through both. Box sinks and counters set up before the call see all that happens
        // meanwhile.
        while (w->Editor()->IsLoading())
            QApplication::processEvents();
    }
    static void Key(TTextWindow* w, int key, Qt::KeyboardModifiers modifiers,
                    const QString& text = {}) {
        // sendEvent hands the key over directly and returns when it is handled. No queued loading
        // step runs in between, so the editor gets the key in the loading state the test left it
        // in.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(w->Editor(), &press);
    }
    void CommandsSeeTheWholeText(int lineCount);
    int WindowCount() const { return static_cast<int>(frame->Client()->subWindowList().size()); }
    bool SaveEnabled() { return frame->Menu(mkText).FindItem(24333)->isEnabled(); }

    test::TempDir dir;
    test::RecordingMessageSink boxes;
    std::unique_ptr<TDivuzFrame> frame;
};

TEST_F(TextLoadingTest, LoadedTextIsTheFileAndUnmodified) {
    struct Case {
        const char* name;
        std::string bytes;
        bool inSlices;
    };
    // What decides is the number of blocks, and a final line end adds an empty one. Lines(First -
    // 1) and Lines(First) without its last line end both make First blocks and fit the first
    // slice; Lines(First) with it makes First + 1 and needs a second step.
    const Case cases[] = {
        {"one line less than a slice", Lines(First - 1), false},
        {"a slice without the last line end", Lines(First, "\n", false), false},
        {"a slice and its last line end", Lines(First), true},
        {"a slice and one line, CR LF", Lines(First + 1, "\r\n"), true},
        {"two slices exactly", Lines(First + Slice, "\n", false), true},
        {"several slices, CR LF", Lines(First + 3 * Slice + 5, "\r\n"), true},
        {"empty lines", std::string(First + 2 * Slice + 3, '\n'), true},
        {"lone CRs", std::string(First + Slice, '\r') + Lines(First + 7), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("big.inp", c.bytes);
        TTextWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        TTextControl* editor = w->Editor();
        EXPECT_EQ(editor->IsLoading(), c.inSlices);
        // Counts signals from the end of Open() to the end of the load, where appended slices must
        // not look like edits. The connection is cut before the test makes its own edits, which do
        // change the state.
        int changes = 0;
        auto counting =
            QObject::connect(editor, &TTextControl::ModifiedChanged, [&] { ++changes; });
        WaitLoaded(w);
        QObject::disconnect(counting);

        const TWholeText whole = InOneStep(c.bytes);
        EXPECT_EQ(editor->document()->blockCount(), whole.blocks);
        EXPECT_EQ(editor->Text(), whole.text);
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(editor->IsModified());
        EXPECT_FALSE(editor->document()->isUndoAvailable());
        // Loading may leave no undo step, yet recording has to be on again afterwards, or the
        // user's edits could not be undone.
        EXPECT_TRUE(editor->document()->isUndoRedoEnabled());
        EXPECT_FALSE(editor->isReadOnly());
        EXPECT_EQ(editor->textCursor().position(), 0);
        EXPECT_FALSE(frame->HintBar()->Modified());
        EXPECT_FALSE(SaveEnabled());
        if (c.inSlices) {
            EXPECT_EQ(frame->HintBar()->Text(), "");
        }

        // The first edit is the first undo step, and the file's line ends
        // are written back.
        QTextCursor start(editor->document());
        editor->setTextCursor(start);
        editor->insertPlainText("*");
        EXPECT_TRUE(SaveEnabled());
        // Undoing the one edit must lead back to the unmodified state, which shows that the loaded
        // text is where the undo history begins. The edit is then repeated so that Save() has
        // something to write.
        editor->undo();
        EXPECT_FALSE(editor->IsModified());
        editor->insertPlainText("*");
        ASSERT_TRUE(w->Save());
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole files.
        EXPECT_TRUE(test::TempDir::Read(path) ==
                    JoinLineEnds("*" + whole.text, SplitLineEnds(c.bytes).LineEnd));
        // The sub window owns the text window. It goes before the next case writes and opens a
        // file of the same name.
        delete w->parentWidget();
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TextLoadingTest, WhileLoadingProgressShowsAndTextIsReadOnly) {
    const std::string path = dir.Write("big.inp", Lines(First + 4 * Slice));
    TTextWindow* w = Open(path);
    ASSERT_NE(w, nullptr);
    TTextControl* editor = w->Editor();
    ASSERT_TRUE(editor->IsLoading());
    EXPECT_TRUE(editor->isReadOnly());
    // The first slice is put in during the open itself, so there is text to show before the event
    // loop runs.
    EXPECT_EQ(editor->document()->blockCount(), First);
    const QString reading = QString::fromStdString("Reading file \"" + path + "\" ... ");
    EXPECT_EQ(frame->HintBar()->Text(), reading + QString::number(editor->LoadedPercent()) + "%");

    // Moving within the loaded text goes on while it loads; a caret at the
    // loaded end stays there.
    const int percent = editor->LoadedPercent();
    Key(w, Qt::Key_PageDown, Qt::NoModifier);
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    editor->setTextCursor(end);
    // Qt normally moves a cursor along when text is inserted at its position. The next slice
    // arrives exactly here, so the remembered position shows whether the caret was held back.
    const int loadedEnd = end.position();
    QApplication::processEvents();
    // One round of events must bring in more text but not all of it, or the checks below would say
    // nothing about a running load.
    ASSERT_TRUE(editor->IsLoading());
    EXPECT_GT(editor->LoadedPercent(), percent);
    EXPECT_EQ(editor->textCursor().position(), loadedEnd);
    EXPECT_EQ(frame->HintBar()->Text(), reading + QString::number(editor->LoadedPercent()) + "%");

    // A hint shown meanwhile is not overwritten.
    frame->HintBar()->SetHint(44);
    QApplication::processEvents();
    EXPECT_EQ(frame->HintBar()->HintNumber(), 44);

    WaitLoaded(w);
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_EQ(editor->textCursor().position(), loadedEnd);
    // The end of a load clears the hint bar only if it still shows the progress text; here another
    // hint took its place and has to stay.
    EXPECT_EQ(frame->HintBar()->HintNumber(), 44);
}

// Both a file loaded in slices and one still read on a thread.
TEST_F(TextLoadingTest, CommandsDuringLoadingSeeTheWholeText) {
    for (const int lineCount : {First + 3 * Slice, BackgroundLines})
        CommandsSeeTheWholeText(lineCount);
}

// Runs each command on a freshly opened, still loading text and compares editor and file with what
// a fully loaded text would give. The event loop is not run between the open and the checks, so
// the command itself has to bring the load to its end.
void TextLoadingTest::CommandsSeeTheWholeText(int lineCount) {
    SCOPED_TRACE(lineCount);
    const std::string bytes = Lines(lineCount, "\r\n");
    const std::string whole = SplitLineEnds(bytes).Text;
    // Builds the expected text by hand. Changing the 1 makes the match a 2K, so the next search
    // from the same place moves on to the following line.
    std::string replaced = whole;
    for (std::size_t at = replaced.find("1K"); at != std::string::npos;
         at = replaced.find("1K", at))
        replaced[at] = '2';
    std::vector<std::string> runs;
    // The hook keeps a reference to runs, so it is valid only as long as this function runs. It
    // also checks that the text is complete by the time a simulation would start.
    TextWindowSimulation() = [&runs](TTextWindow& w, const std::string& file) {
        EXPECT_FALSE(w.Editor()->IsLoading());
        runs.push_back(file);
    };
    struct Case {
        const char* name;
        std::function<void(TTextWindow*)> command;
        // The text afterwards, the file afterwards.
        std::string text;
        std::string onDisk;
    };
    const Case cases[] = {
        {"find in the last line",
         [](TTextWindow* w) {
             w->SearchRec() = TSearchRec{"rlast", false, "", false, true, false};
             w->DoSearch();
             // RLAST stands in the last line alone, which is not loaded yet when the search
             // begins, so finding it takes the whole text.
             EXPECT_EQ(w->Editor()->textCursor().selectedText(), "RLAST");
         },
         whole, bytes},
        {"replace all",
         [](TTextWindow* w) {
             w->SearchRec() = TSearchRec{"1K", true, "2K", true, false, true};
             w->DoSearch();
         },
         replaced, bytes},
        {"save an edit",
         [](TTextWindow* w) {
             // The edit is made while the load is running. It has to end up in front of the whole
             // text, and the file must not be cut down to the part loaded so far.
             w->Editor()->insertPlainText("* ");
             EXPECT_TRUE(w->Save());
         },
         "* " + whole, "* " + bytes},
        {"start simulation", [](TTextWindow* w) { w->Command(301); }, whole, bytes},
        {"undo", [](TTextWindow* w) { w->Command(24325); }, whole, bytes},
        {"paste",
         [](TTextWindow* w) {
             QApplication::clipboard()->setText("* ");
             w->Command(24322);
         },
         "* " + whole, bytes},
        {"typing", [](TTextWindow* w) { Key(w, Qt::Key_Asterisk, Qt::NoModifier, "*"); },
         "*" + whole, bytes},
        {"select all",
         [](TTextWindow* w) {
             // Ctrl+A is the frame's accelerator for the AC analysis.
             w->Editor()->selectAll();
             // characterCount() includes the final paragraph separator, which cannot be selected,
             // so the last position is one less.
             EXPECT_EQ(w->Editor()->textCursor().selectionEnd(),
                       w->Editor()->document()->characterCount() - 1);
         },
         whole, bytes},
        {"to the end",
         [lineCount](TTextWindow* w) {
             Key(w, Qt::Key_End, Qt::ControlModifier);
             EXPECT_EQ(w->Editor()->textCursor().block().text(), "");
             // The text ends with a line end, so an empty block follows the last line. Block
             // numbers start at 0, which gives that block the number lineCount.
             EXPECT_EQ(w->Editor()->textCursor().blockNumber(), lineCount);
         },
         whole, bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("big.inp", bytes);
        TTextWindow* w = Open(path);
        ASSERT_NE(w, nullptr);
        // Without a running load the case would pass without testing anything.
        ASSERT_TRUE(w->Editor()->IsLoading());
        c.command(w);
        EXPECT_FALSE(w->Editor()->IsLoading());
        EXPECT_EQ(frame->HintBar()->Text(), "");
        // The sizes are compared first because they make a short message when text is missing.
        EXPECT_EQ(w->Editor()->Text().size(), c.text.size());
        EXPECT_TRUE(w->Editor()->Text() == c.text);
        EXPECT_TRUE(test::TempDir::Read(path) == c.onDisk);
        delete w->parentWidget();
    }
    // One entry for all the cases: the simulation command runs once, and no other command starts
    // one.
    EXPECT_EQ(runs, std::vector<std::string>{dir.File("big.inp")});
    EXPECT_TRUE(boxes.boxes.empty());
    TextWindowSimulation() = nullptr;
}

TEST_F(TextLoadingTest, ClosingDuringLoading) {
    const std::string bytes = Lines(First + 3 * Slice);
    const std::string path = dir.Write("big.inp", bytes);

    // An unmodified text closes at once and its loader goes with it.
    QPointer<TTextWindow> w = Open(path);
    ASSERT_TRUE(w->Editor()->IsLoading());
    w->parentWidget()->close();
    QApplication::processEvents();
    // processEvents() leaves deferred deletions alone, so they are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // Several rounds give a step left in the queue the chance to run and show itself.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(frame->HintBar()->Text(), "");

    // A window deleted mid-load leaves no step behind.
    w = Open(path);
    ASSERT_TRUE(w->Editor()->IsLoading());
    delete w->parentWidget();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(frame->HintBar()->Text(), "");

    // A modified text asks, and Yes saves the whole of it.
    w = Open(path);
    ASSERT_TRUE(w->Editor()->IsLoading());
    w->Editor()->insertPlainText("* ");
    // The answer has to be in place before close(), since the question is asked while the window
    // closes.
    boxes.answers = {MsgResult::Yes};
    w->parentWidget()->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"File \"" + path + "\" has changed.  Save?"});
    EXPECT_TRUE(w.isNull());
    // The text was only partly loaded when the question came, so a save of the editor's contents
    // at that moment would have lost the rest.
    EXPECT_TRUE(test::TempDir::Read(path) == "* " + bytes);
}

TEST_F(TextLoadingTest, LargeFileIsReadOnAThread) {
    const std::string bytes = Lines(BackgroundLines, "\r\n");
    // BackgroundLines counts 12 bytes a line. With CR LF, R1 to R9 take 11, R10 to R99 take 12 and
    // later ones at least 13, so a large count passes the limit.
    ASSERT_GT(bytes.size(), TTextWindow::ReadAtOnceLimit);
    const std::string path = dir.Write("large.inp", bytes);

    // The window opens empty and read-only; the text comes from the event
    // loop, the read's progress in the hint bar, and goes on in slices.
    TTextWindow* w = Open(path);
    ASSERT_NE(w, nullptr);
    TTextControl* editor = w->Editor();
    ASSERT_TRUE(editor->IsLoading());
    EXPECT_TRUE(editor->isReadOnly());
    // An empty document still counts one character, its paragraph separator.
    EXPECT_EQ(editor->document()->characterCount(), 1);
    const QString reading = QString::fromStdString("Reading file \"" + path + "\" ... ");
    // Only the beginning is compared, as the percentage depends on how far the thread has got.
    EXPECT_TRUE(frame->HintBar()->Text().startsWith(reading));
    int changes = 0;
    auto counting = QObject::connect(editor, &TTextControl::ModifiedChanged, [&] { ++changes; });
    WaitLoaded(w);
    QObject::disconnect(counting);
    const TWholeText whole = InOneStep(bytes);
    EXPECT_EQ(editor->document()->blockCount(), whole.blocks);
    EXPECT_TRUE(editor->Text() == whole.text);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(editor->IsModified());
    EXPECT_FALSE(editor->isReadOnly());
    EXPECT_FALSE(editor->document()->isUndoAvailable());
    EXPECT_FALSE(w->IsNewFile());
    EXPECT_EQ(w->LineEnd(), TLineEnd::CrLf);
    EXPECT_EQ(frame->HintBar()->Text(), "");
    editor->insertPlainText("*");
    ASSERT_TRUE(w->Save());
    EXPECT_TRUE(test::TempDir::Read(path) == "*" + bytes);
    delete w->parentWidget();

    // A window closed while its file is read stops the read and leaves no
    // step and no box behind.
    QPointer<TTextWindow> closing = Open(path);
    ASSERT_TRUE(closing->Editor()->IsLoading());
    delete closing->parentWidget();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_EQ(frame->HintBar()->Text(), "");
    EXPECT_TRUE(boxes.boxes.empty());

    // A file past the text limit (sparse, so the test writes nothing) is
    // refused with its box when the read ends, and leaves an empty, new text.
    const std::string huge = dir.Write("huge.inp", "");
    std::filesystem::resize_file(huge, kTextFileLimit + 1);
    w = Open(huge);
    ASSERT_NE(w, nullptr);
    // The refusal is reported from the event loop, so there is no box right after the open.
    EXPECT_TRUE(boxes.boxes.empty());
    WaitLoaded(w);
    ASSERT_EQ(boxes.boxes.size(), 1U);
    EXPECT_EQ(boxes.boxes[0].title, "File Error");
    EXPECT_TRUE(w->IsNewFile());
    EXPECT_EQ(w->Editor()->Text(), "");
    EXPECT_FALSE(w->Editor()->isReadOnly());
}

// Files reach the control with their CR LF pairs turned into line breaks;
// other texts may hold them, also where a slice ends.
TEST(TextSliceTest, CrLfAtTheCutsStaysOneLineBreak) {
    test::EnsureApplication();
    std::string text = Lines(First + Slice + 10);
    for (int line : {First, First + Slice}) {
        std::size_t at = 0;
        for (int i = 0; i < line; ++i)
            at = text.find('\n', at) + 1;
        // at stands just behind the line break that ends the given line, so at - 1 is the break
        // itself and the CR goes in front of it. The pairs thus lie exactly where the first and
        // the second slice end.
        text.insert(at - 1, "\r");
    }
    TTextControl control;
    control.LoadText(text);
    ASSERT_TRUE(control.IsLoading());
    while (control.IsLoading())
        QApplication::processEvents();
    // First + Slice + 10 lines and the empty block after the last line end. A pair torn apart by a
    // cut would add a block.
    EXPECT_EQ(control.document()->blockCount(), First + Slice + 11);
    TTextControl reference;
    reference.SetText(text);
    EXPECT_TRUE(control.Text() == reference.Text());
}

TEST(TextSliceTest, SlicesEndBeforeLineBreaks) {
    struct Case {
        const char16_t* text;
        qsizetype from;
        qsizetype lines;
        qsizetype chars;
        qsizetype end;
    };
    // A slice ends in front of a line break, and the next one begins with it, so a break at from
    // itself is not counted. In "a\nb\nc\nd" the breaks are at 1, 3 and 5: two lines from 0 end at
    // 3, and two lines from 1 skip the break at 1 and end at 5. From 5 no further break follows,
    // so the end is the text's length, 7.
    const Case cases[] = {
        {u"a\nb\nc\nd", 0, 2, 100, 3},
        {u"a\nb\nc\nd", 1, 2, 100, 5},
        {u"a\nb\nc\nd", 5, 2, 100, 7},
        {u"a\nb", 0, 5, 100, 3},
        // A CR LF pair stays together, on the side of the next slice.
        {u"a\r\nb\r\nc", 0, 1, 100, 1},
        {u"a\r\nb\r\nc", 1, 1, 100, 4},
        // The character budget ends a slice at the next line break.
        {u"abcdef\ngh\nij", 0, 100, 3, 6},
        {u"abcdef\ngh\nij", 6, 100, 3, 9},
        // An empty first line makes no empty slice.
        {u"\n\nx", 0, 1, 100, 1},
        {u"", 0, 1, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliceEnd(QStringView(c.text), c.from, c.lines, c.chars), c.end)
            << QString::fromUtf16(c.text).toStdString() << " from " << c.from;
}

} // namespace
} // namespace tervan
