/*
 * Drives the main frame by commands, synthetic mouse and key events and socket requests, and
 * checks what comes out: bar geometry, hint texts, child windows, dialogs and message boxes. Tests
 * that need a child send command 24331, which reaches the fixture's NewEditor maker and yields
 * children named new1, new2 and so on. `opened` then tells which maker ran, and `log` what the
 * frame asked of the child. Some effects, such as the removal of closed children, arrive through
 * the event loop, so those tests process events before they check.
 */
#include "FrameFixture.h"

#include "shell/gui/ControlId.h"
#include "shell/gui/FileDialog.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/HintDialog.h"
#include "shell/gui/HintTable.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuHints.h"
#include "shell/gui/MenuResources.h"
#include "shell/gui/SingleInstance.h"
#include "shell/gui/TopBar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <chrono>
#include <future>

namespace tervan::test {
namespace {

// Two thresholds decide the layout: the hint bar needs a height of 131 and the top bar one of 109.
// At 131 the client starts below the 29 pixel top bar and is 81 high, so it ends at 110, where the
// hint bar begins. At 130 the hint bar collapses and the client grows to 102. At 108 the top bar
// goes too and the client takes the full height.
TEST(FrameLayout, BarsAndClientByHeight) {
    struct Case {
        int h;
        QRect top, hint, client;
    };
    const Case cases[] = {
        {131, QRect(0, 0, 640, 29), QRect(0, 110, 640, 22), QRect(0, 29, 640, 81)},
        {130, QRect(0, 0, 640, 29), QRect(0, 109, 640, 0), QRect(0, 29, 640, 102)},
        {120, QRect(0, 0, 640, 29), QRect(0, 99, 640, 0), QRect(0, 29, 640, 92)},
        {109, QRect(0, 0, 640, 29), QRect(0, 88, 640, 0), QRect(0, 29, 640, 81)},
        {108, QRect(0, 0, 640, 0), QRect(0, 87, 640, 0), QRect(0, 0, 640, 108)},
        {100, QRect(0, 0, 640, 0), QRect(0, 79, 640, 0), QRect(0, 0, 640, 100)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        const TFrameLayout layout = TDivuzFrame::LayoutFor(640, c.h);
        EXPECT_EQ(layout.TopBar, c.top);
        EXPECT_EQ(layout.HintBar.height(), c.hint.height());
        // A collapsed hint bar is compared by height alone; its position does not matter then.
        if (c.hint.height() > 0) {
            EXPECT_EQ(layout.HintBar, c.hint);
        }
        EXPECT_EQ(layout.Client, c.client);
    }
}

TEST_F(FrameTest, ResizingTheClientAreaLaysOutTheBars) {
    TDivuzFrame& frame = Frame();
    // Qt holds back the resize event of a hidden widget until it is shown, so the frame must be
    // visible for each resize below to lay out the bars at once.
    frame.show();
    for (int h : {131, 120, 100}) {
        SCOPED_TRACE(h);
        frame.centralWidget()->resize(640, h);
        const TFrameLayout layout = TDivuzFrame::LayoutFor(640, h);
        EXPECT_EQ(frame.TopBar()->geometry().height(), layout.TopBar.height());
        EXPECT_EQ(frame.HintBar()->geometry().height(), layout.HintBar.height());
        EXPECT_EQ(frame.Client()->geometry(), layout.Client);
        // isVisibleTo asks whether the bar would show if the frame did, so the answer does not
        // hang on the state of the window on screen.
        EXPECT_EQ(frame.HintBar()->isVisibleTo(&frame), h >= 131);
        EXPECT_EQ(frame.TopBar()->isVisibleTo(&frame), h >= 109);
    }
}

TEST_F(FrameTest, OpenDispatchesByExtension) {
    struct Case {
        const char* name;
        const char* opens; // "" for nothing
        int beeps;
    };
    // The extension is what follows the last dot of the file name, in either case: amp.v2.gef is
    // an editor file. A dot in the directory does not count, so .local/amp is text, and so is a
    // file named just "out". A .gpf file beeps and opens nothing, while a missing .gef opens
    // nothing without a beep.
    const Case cases[] = {
        {"amp.gef", "editor", 0},  {"AMP.GEF", "editor", 0}, {"amp.v2.gef", "editor", 0},
        {"deck.gpf", "", 1},       {"deck.GpF", "", 1},      {"run.out", "graph", 0},
        {"run.OUT", "graph", 0},   {"run.inp", "text", 0},   {"notes", "text", 0},
        {".local/amp", "text", 0}, {"out", "text", 0},       {"missing.gef", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        // This one row must stay without a file on disk.
        if (std::string(c.name) != "missing.gef")
            dir.Write(c.name, "contents");
        opened.clear();
        // The beep count runs on through the rows, so each row checks the difference.
        const int before = beeps.count;
        Frame().OpenFileByName(path);
        EXPECT_EQ(beeps.count - before, c.beeps);
        if (*c.opens)
            EXPECT_EQ(opened, std::vector<std::string>{std::string(c.opens) + " " + path});
        else
            EXPECT_TRUE(opened.empty());
    }
}

TEST_F(FrameTest, TheOutputExtensionComesFromTheSettings) {
    Settings.OutputExt = "LIS";
    Frame().OpenFileByName(dir.Write("a.lis", ""));
    Frame().OpenFileByName(dir.Write("a.out", ""));
    EXPECT_EQ(opened, (std::vector<std::string>{"graph " + dir.File("a.lis"),
                                                "text " + dir.File("a.out")}));
}

// The menu command and MakeNewWin draw on the same counter. NewCount is the number the next design
// will get, so it stands at 4 after three windows.
TEST_F(FrameTest, NewNumbersTheDesignsAndClearsTheHint) {
    TDivuzFrame& frame = Frame();
    frame.Command(24331);
    frame.Command(24331);
    frame.MakeNewWin();
    EXPECT_EQ(opened, (std::vector<std::string>{"new 1", "new 2", "new 3"}));
    EXPECT_EQ(frame.NewCount(), 4);
    EXPECT_EQ(frame.HintBar()->Text(), "");
    EXPECT_EQ(frame.Client()->subWindowList().size(), 3);
}

TEST_F(FrameTest, OpenListsTheFileTypesAndTheChosenFileOpens) {
    TDivuzFrame& frame = Frame();
    frame.Command(24332);
    // OpenDialogs is a set of bits, one for each kind of dialog. Comparing the whole value also
    // proves that no other bit is set.
    EXPECT_EQ(frame.OpenDialogs(), TDivuzFrame::dlgFile);
    auto* dialog = frame.findChild<TFileDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "File Open");
    auto* types = FindControl<QComboBox>(dialog, TFileDialog::idFileTypes);
    ASSERT_NE(types, nullptr);
    QStringList descriptions;
    for (int i = 0; i < types->count(); ++i)
        descriptions << types->itemText(i);
    // The second and third entries come from the settings: the fixture's SPI and OUT appear here
    // in lower case.
    EXPECT_EQ(descriptions, (QStringList{"Editor files(*.gef)", "Input files(*.spi)",
                                         "Output files(*.out)", "All files (*.*)"}));

    // A second Open brings the same dialog forward.
    frame.Command(24332);
    EXPECT_EQ(frame.findChildren<TFileDialog*>().size(), 1);
    // A message box here would mean that the frame had failed to find its own dialog.
    EXPECT_TRUE(boxes.boxes.empty());

    const std::string file = dir.Write("notes.txt", "x");
    FindControl<QLineEdit>(dialog, TFileDialog::idName)->setText(QString::fromStdString(file));
    // Accepting the dialog clears its bit and sends the name down the path by extension, so
    // notes.txt ends up with the text maker.
    dialog->Ok();
    EXPECT_EQ(frame.OpenDialogs(), 0);
    EXPECT_EQ(opened, std::vector<std::string>{"text " + file});
}

TEST_F(FrameTest, ADialogBitWithoutItsWindowReportsIt) {
    TDivuzFrame& frame = Frame();
    frame.Command(24332);
    // Deleting the dialog directly leaves its bit set. The next command therefore takes it for
    // open, looks for the window to bring forward, finds none and shows the message instead of
    // making a new dialog.
    delete frame.findChild<TFileDialog*>(); // gone without reporting
    frame.Command(24332);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Error");
    EXPECT_EQ(boxes.boxes[0].text,
              "Requested window not found.\rPlease report this error to the programmer");
    EXPECT_EQ(boxes.boxes[0].icon, MsgIcon::Exclamation);
}

TEST_F(FrameTest, SettingsDialogOpensOnceAndItsEndClearsTheBit) {
    int made = 0;
    // The maker counts its calls, which shows whether a command built a dialog or found one
    // already open.
    WindowMakers().SettingsDialog = [&](TDivuzFrame& frame) -> QWidget* {
        ++made;
        auto* dialog = new THintDialog(&frame, "SETTINGS", 36);
        dialog->setWindowTitle("Settings");
        return dialog;
    };
    TDivuzFrame& frame = Frame();
    frame.Command(105);
    frame.Command(105);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(frame.OpenDialogs(), TDivuzFrame::dlgSettings);
    // Reporting the end by hand clears the bit, and the next command 105 calls the maker again.
    // Without this call the count would stay at 1, as it did for the second command.
    frame.DlgClosed(TDivuzFrame::dlgSettings, {});
    frame.Command(105);
    EXPECT_EQ(made, 2);
}

TEST_F(FrameTest, CommandsGoToTheActiveChild) {
    TDivuzFrame& frame = Frame();
    frame.Command(205); // no child: nothing happens
    EXPECT_TRUE(log.empty());
    frame.Command(24331);
    // Drops whatever the child logged while it was created and activated, since the comparison
    // below is exact.
    log.clear();
    frame.Command(205);
    frame.Command(403);
    frame.Command(24333);
    // Command 205 is a component number and arrives as PlaceKomp; 403 and 24333 arrive as plain
    // commands under their own ids.
    EXPECT_EQ(log, (std::vector<std::string>{"new1 place 205", "new1 command 403",
                                             "new1 command 24333"}));
}

TEST_F(FrameTest, ExitAsksEveryChildInOrderAndStopsAtTheFirstRefusal) {
    TDivuzFrame& frame = Frame();
    for (int i = 0; i < 3; ++i)
        frame.Command(24331);
    const auto windows = frame.Client()->subWindowList();
    // The middle child refuses, which tells an early stop from asking everyone: new3 must not
    // appear in the log.
    static_cast<FakeChild*>(windows[1]->widget())->allowClose = false;
    log.clear();
    // A refused close leaves the frame and its three children as they were, including new1, which
    // had agreed.
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(log, (std::vector<std::string>{"new1 canclose", "new2 canclose"}));
    EXPECT_EQ(frame.Client()->subWindowList().size(), 3);

    static_cast<FakeChild*>(windows[1]->widget())->allowClose = true;
    log.clear();
    // Entries 0 and 2 being the first and third child's question shows that the asking is finished
    // before other calls to the children are logged.
    frame.Command(24338); // Close all
    EXPECT_EQ(log[0], "new1 canclose");
    EXPECT_EQ(log[2], "new3 canclose");
    // The children leave the list once their close has been worked off in the event loop.
    QApplication::processEvents();
    EXPECT_TRUE(frame.Client()->subWindowList().isEmpty());
}

// Ctrl+F6 and Ctrl+Shift+F6 step through the children; Ctrl+F4 closes the
// active one (which asks in its own close event).
TEST_F(FrameTest, TheWindowKeysStepThroughAndCloseTheChildren) {
    TDivuzFrame& frame = Frame();
    for (int i = 0; i < 3; ++i)
        frame.Command(24331);
    frame.show();
    frame.activateWindow();
    // Shortcuts work in the active window, and a test run may have no window manager to activate
    // the frame.
    QApplication::setActiveWindow(&frame);
    const auto windows = frame.Client()->subWindowList();
    const auto key = [&](int k, Qt::KeyboardModifiers m) {
        // The key goes to the child's widget, where a user's key press would land, so the test
        // covers its way up to the frame as well.
        QTest::keyClick(frame.ActiveSubWindow()->widget(), static_cast<Qt::Key>(k), m);
        QApplication::processEvents();
    };
    // The child made last is active. Stepping forward from it wraps to the first, and stepping
    // back from the first wraps to the last.
    ASSERT_EQ(frame.ActiveSubWindow(), windows[2]);
    key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(frame.ActiveSubWindow(), windows[0]);
    key(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frame.ActiveSubWindow(), windows[2]);

    // The key is the frame's: every child's system menu would carry it too,
    // which made it ambiguous with more than one child.
    key(Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(frame.Client()->subWindowList(), (QList<QMdiSubWindow*>{windows[0], windows[1]}));
    // The system menu still names the key, but just as text after the tab; no shortcut is attached
    // to it by that.
    EXPECT_TRUE(windows[0]->systemMenu()->actions().last()->text().endsWith("\tCtrl+F4"));
}

TEST_F(FrameTest, MenuHintsFollowTheHighlightedEntry) {
    TDivuzFrame& frame = Frame();
    frame.SelectMenu(mkEditor);
    THintBar& bar = *frame.HintBar();
    struct Case {
        std::uint16_t id;
        const char* hint;
    };
    const Case cases[] = {
        {24332, "Opens an existing graphic editor file (*.GEF)"},
        {103, "Printer setup..."},
        {205, "Adding new Resistor"},
        {404, "Zoom 50% out of objects."},
        {24336, "Tile  windows"},
    };
    for (const Case& c : cases) {
        // The editor menu holds the first four ids. 24336 belongs to the separate Window pop-up,
        // so FindItem yields null for it and the loop below searches there.
        QAction* item = frame.Menu(mkEditor).FindItem(c.id);
        if (!item)
            for (QAction* a : frame.WindowPopup()->actions())
                if (CommandId(a) == c.id)
                    item = a;
        ASSERT_NE(item, nullptr) << c.id;
        // hover() emits the action's signal as moving over the entry would, so the hint comes by
        // the frame's own connection.
        item->hover();
        EXPECT_EQ(bar.Text().toStdString(), c.hint) << c.id;
    }
    // The pop-ups by their position in the bar, counted from the left.
    frame.MenuSelectPopup(2);
    EXPECT_EQ(bar.Text(), "Insert components, component Info");
    frame.MenuSelectPopup(5);
    EXPECT_EQ(bar.Text(), "Window");
    frame.MenuSelectSystem();
    EXPECT_EQ(bar.Text(), "Manipulation of Tervan window");
    // The flag decides whose system menu is meant: set, the hint speaks of the child window,
    // otherwise of the frame. It is put back at once so that later selections count as the
    // frame's.
    frame.SetFromChild(true);
    frame.MenuSelectSystem();
    frame.SetFromChild(false);
    EXPECT_EQ(bar.Text(), "Manipulation of active child window");
    frame.MenuClosed();
    EXPECT_EQ(bar.Text(), "");
}

TEST_F(FrameTest, WindowListItemsActivateAndExplainTheirWindow) {
    TDivuzFrame& frame = Frame();
    frame.Command(24331);
    frame.Command(24331);
    // The window list is brought up to date when the pop-up is about to show, so the signal is
    // sent by hand before the entries are read.
    emit frame.WindowPopup()->aboutToShow();
    std::vector<std::string> items;
    for (QAction* a : frame.WindowPopup()->actions())
        if (CommandId(a) >= FirstWindowListId && CommandId(a) <= LastWindowListId)
            items.push_back(std::to_string(CommandId(a)) + " " + a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"3841 &1 new1", "3842 &2 new2"}));
    // The hint drops the "&1 " in front of the title: "&1 new1" gives "Activate Window new1".
    frame.MenuSelectItem(3841, "&1 new1");
    EXPECT_EQ(frame.HintBar()->Text(), "Activate Window new1");
    // The second window is the active one here, so the command has a visible effect.
    frame.Command(3841);
    EXPECT_EQ(frame.ActiveSubWindow(), frame.Client()->subWindowList()[0]);
}

TEST_F(FrameTest, WindowPartHints) {
    TDivuzFrame& frame = Frame();
    frame.show();
    THintBar& bar = *frame.HintBar();
    const auto move = [](QWidget* w, QPoint p) {
        // Sending the event straight to the widget leaves the mouse pointer alone and makes the
        // position exact.
        QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    };
    move(frame.menuBar(), QPoint(300, 5));
    EXPECT_EQ(bar.HintNumber(), 12);
    move(frame.Client()->viewport(), QPoint(50, 50));
    EXPECT_EQ(bar.HintNumber(), 1);
    move(frame.TopBar(), QPoint(50, 5));
    EXPECT_EQ(bar.HintNumber(), 24);

    frame.Command(24331);
    QMdiSubWindow* window = frame.ActiveSubWindow();
    // A fixed size of 300 by 200 gives known edges: (0, 100) lies on the left border and (299,
    // 199) is the last pixel in the bottom right corner.
    window->setGeometry(10, 10, 300, 200);
    // The title height depends on the style, so it is asked for; half of it is well inside the
    // caption.
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    move(window, QPoint(150, title / 2));
    EXPECT_EQ(bar.HintNumber(), 25);
    move(window, QPoint(0, 100));
    EXPECT_EQ(bar.HintNumber(), 10);
    move(window, QPoint(299, 199));
    EXPECT_EQ(bar.HintNumber(), 5);
    EXPECT_EQ(SubWindowHitTest(window, QPoint(150, 100)), htClient);
}

TEST_F(FrameTest, LastChildGoneShowsTheNoChildState) {
    TDivuzFrame& frame = Frame();
    frame.Command(24331);
    frame.SelectMenu(mkEditor);
    // Zoom and the modified mark are set away from their empty state, so that the checks below can
    // see them being reset.
    frame.TopBar()->SetZoom(150);
    frame.HintBar()->ShowModified(true);
    frame.ActiveSubWindow()->close();
    QApplication::processEvents();
    // processEvents does not deliver deferred deletes here, so they are sent explicitly; the child
    // must really be gone before the state is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame.SelectedMenu(), mkNoChild);
    EXPECT_EQ(frame.TopBar()->Zoom(), 0);
    EXPECT_FALSE(frame.HintBar()->Modified());
}

} // namespace
} // namespace tervan::test

namespace tervan::test {
namespace {

TEST_F(FrameTest, HintDialogReportsItselfAndItsButtons) {
    TDivuzFrame& frame = Frame();
    // The dialog has the frame as its parent but lives on the stack. It is destroyed when the test
    // body ends, before TearDown deletes the frame, so the frame does not delete it a second time.
    THintDialog dialog(&frame, "ABOUT", 28);
    auto* ok = new QPushButton("OK", &dialog);
    auto* cancel = new QPushButton("Cancel", &dialog);
    auto* help = new QPushButton("Help", &dialog);
    auto* other = new QLineEdit(&dialog);
    SetControlId(ok, 1);
    SetControlId(cancel, 2);
    SetControlId(help, 998);
    SetControlId(other, 105);
    dialog.show();
    THintBar& bar = *frame.HintBar();
    QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog, &move);
    // The number given to the constructor is the hint for the dialog's own surface.
    EXPECT_EQ(bar.HintNumber(), 28);
    // The order counts: id 105 has no hint of its own, so the line edit leaves the 33 of the Help
    // button standing.
    const std::pair<QWidget*, int> controls[] = {{ok, 31}, {cancel, 32}, {help, 33}, {other, 33}};
    for (const auto& [control, hint] : controls) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(control, &enter);
        EXPECT_EQ(bar.HintNumber(), hint) << ControlId(control); // other controls change nothing
    }

    // Control 500 is the search dialog's Search button, and nothing elsewhere.
    auto* button500 = new QPushButton("500", &dialog);
    SetControlId(button500, 500);
    THintDialog search(&frame, "SEARCH_TEXT", 39);
    auto* searchButton = new QPushButton("&Search", &search);
    SetControlId(searchButton, 500);
    search.show();
    // button500 was added while the dialog was visible, and Qt does not show such a late child by
    // itself. Showing the dialog again does.
    dialog.hide();
    dialog.show();
    // The same id gives two results. In the ABOUT dialog it changes nothing, so 33 is still there
    // from the loop above; in SEARCH_TEXT it gives 44.
    for (const auto& [control, hint] :
         {std::pair<QWidget*, int>{button500, 33}, {searchButton, 44}}) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QCoreApplication::sendEvent(control, &enter);
        EXPECT_EQ(bar.HintNumber(), hint) << ControlId(control);
    }
}

} // namespace
} // namespace tervan::test

namespace tervan::test {
namespace {

TEST_F(FrameTest, OtherProgramsAskForTheActiveChildAndANewWindow) {
    // The socket lies in the test's own directory, so this instance is the first whatever else is
    // running.
    TSingleInstance server(QString::fromStdString(dir.File("socket")));
    ASSERT_EQ(server.Start(), TSingleInstance::Outcome::First);
    TDivuzFrame& frame = Frame();
    frame.RegisterRequests(server);
    const auto ask = [&](const QByteArray& request) {
        // The request waits for its answer, and the server answers from this thread's event loop,
        // so asking from here directly would block both. The async policy is required: a deferred
        // task would never report ready and the loop below would not end.
        auto answer = std::async(std::launch::async, [&] {
            return TSingleInstance::Request(QString::fromStdString(dir.File("socket")), request);
        });
        while (answer.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            QApplication::processEvents();
        return answer.get();
    };
    // With no child open the answer is "0"; after the two new windows it is "2".
    EXPECT_EQ(ask("TervanClient?"), QByteArray("0"));
    EXPECT_EQ(ask("MakeNewWin"), QByteArray("ok"));
    EXPECT_EQ(opened, std::vector<std::string>{"new 1"});
    EXPECT_EQ(ask("MakeNewWin"), QByteArray("ok"));
    EXPECT_EQ(ask("TervanClient?"), QByteArray("2"));
}

} // namespace
} // namespace tervan::test
