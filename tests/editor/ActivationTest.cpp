/*
 * Tests editor windows inside a real main frame: which window is active, and how its state reaches
 * the menu, the top bar and the hint bar. The fixture registers the editor windows, shows a frame
 * and puts the registrations back afterwards. A test opens editors by sending the frame a command,
 * changes them through commands, key presses, mouse events or direct edits of the design, and
 * reads the result from the frame's bars and menus. Message boxes are answered and recorded by the
 * boxes object of the base fixture, so a test that provokes a question must queue the answer
 * first.
 */
#include "EditorFixture.h"

#include "editor/EditorWindows.h"
#include "model/Component.h"
#include "model/CopyBuffer.h"
#include "resources/CommandIds.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuResources.h"
#include "shell/gui/TopBar.h"
#include "shell/gui/WindowMakers.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>

namespace tervan::test {
namespace {

// Owns the frame that the editors live in. The table of window makers is shared by the whole
// process, so it is saved here and restored after each test.
class EditorInFrameTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // The copy must be taken before the registration changes the table, and the frame is made
        // after it so that it finds the editor windows.
        saved_ = WindowMakers();
        RegisterEditorWindows();
        frame = std::make_unique<TDivuzFrame>();
        frame->resize(900, 700);
        frame->show();
    }
    void TearDown() override {
        // The frame goes first, together with its editors, while the registrations and the base
        // fixture they were made under still stand.
        frame.reset();
        WindowMakers() = saved_;
        EditorTest::TearDown();
    }
    // Windows are listed in the order of their creation, so 0 is the oldest one still open,
    // whichever is active. The index must be below the number of windows; a window of another kind
    // gives null.
    TEditorWindow* Editor(int index) {
        return dynamic_cast<TEditorWindow*>(frame->Client()->subWindowList()[index]->widget());
    }

    std::unique_ptr<TDivuzFrame> frame;

private:
    TWindowMakers saved_;
};

TEST_F(EditorInFrameTest, ActivationShowsTheWindowsStateInTheBars) {
    frame->Command(24331);
    TEditorWindow* first = Editor(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(frame->SelectedMenu(), mkEditor);
    EXPECT_EQ(frame->TopBar()->Zoom(), 100);
    EXPECT_EQ(frame->TopBar()->Line1().toStdString(), first->StatusLine1());
    EXPECT_EQ(frame->TopBar()->Line2().toStdString(), first->Design().FileName);

    // The bar follows the active window's zoom at once, from 100 to 200. The second editor then
    // brings its own 100, which shows that zoom belongs to the window and not to the frame.
    first->Command(406);
    EXPECT_EQ(frame->TopBar()->Zoom(), 200);
    frame->Command(24331);
    TEditorWindow* second = Editor(1);
    EXPECT_EQ(frame->ActiveSubWindow(), second->SubWindow());
    EXPECT_EQ(frame->TopBar()->Zoom(), 100);
    EXPECT_EQ(second->Design().FileName, dir.Path() + "/Prog Dir/noname02.gef");

    // Going back must fetch the first window's 200 again, not keep the 100 last shown.
    frame->Client()->setActiveSubWindow(first->SubWindow());
    EXPECT_EQ(frame->TopBar()->Zoom(), 200);

    // Zoom commands reach the active editor through the frame.
    frame->Command(405);
    // The active first editor goes from 200 back to 100; the second one is untouched.
    EXPECT_EQ(first->Zoom(), 100);
    EXPECT_EQ(second->Zoom(), 100);
}

TEST_F(EditorInFrameTest, KeypadKeysZoom) {
    frame->Command(24331);
    TEditorWindow* editor = Editor(0);
    frame->activateWindow();
    // A widget gets the keyboard focus only when its window is the active one, so the frame is
    // activated before setFocus.
    QApplication::setActiveWindow(frame.get());
    editor->viewport()->setFocus();
    QTest::keyClick(editor->viewport(), Qt::Key_Minus, Qt::KeypadModifier);
    // Minus raises the number, here from 100 to 110, and plus lowers it. The two presses of plus
    // below take off 15 together, so the steps are not all of one size.
    EXPECT_EQ(editor->Zoom(), 110);
    QTest::keyClick(editor->viewport(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(editor->viewport(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(editor->Zoom(), 95);
    QTest::keyClick(editor->viewport(), Qt::Key_Minus); // not the keypad's
    EXPECT_EQ(editor->Zoom(), 95);
}

TEST_F(EditorInFrameTest, TheMousePositionGoesToTheInformationBar) {
    frame->Command(24331);
    TEditorWindow* editor = Editor(0);
    // A number other than the expected 1 is set first, so the check at the end proves that the
    // mouse move changed it.
    frame->HintBar()->SetHint(7);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers before it returns and leaves the event to its owner, so an event on the
    // stack will do and the bars can be read straight away.
    QCoreApplication::sendEvent(editor->viewport(), &move);
    EXPECT_EQ(frame->TopBar()->CursorX(), 10);
    // Design coordinates grow upwards and device coordinates downwards, so the point 10 pixels
    // down reads as -10.
    EXPECT_EQ(frame->TopBar()->CursorY(), -10);
    EXPECT_EQ(frame->HintBar()->HintNumber(), 1);
}

TEST_F(EditorInFrameTest, TheObjectCountFollowsTheCleanUpAfterADrag) {
    frame->Command(24331);
    TEditorWindow* editor = Editor(0);
    TDesign& d = editor->Design();
    QWidget* view = editor->viewport();
    // The mapping is asked for at each call, so points stay right if the view has moved in
    // between.
    auto at = [&](TPoint p) { return editor->SetupMapping().ToDevice(p); };
    // Presses at from, moves through the points and releases at the last one, all in design
    // coordinates. The path must hold at least one point, as the release uses path.back().
    auto drag = [&](TPoint from, std::vector<TPoint> path, Qt::MouseButton button) {
        QTest::mousePress(view, button, {}, at(from));
        for (TPoint p : path)
            QTest::mouseMove(view, at(p));
        QTest::mouseRelease(view, button, {}, at(path.back()));
    };
    editor->PlaceKomp(static_cast<std::uint16_t>(201 + kResistor));
    // A newly placed part is appended, so it is the last object until something else is added.
    auto* a = static_cast<TComponent*>(d.Objects[d.Objects.size() - 1]);
    drag(a->Position, {{100, -100}}, Qt::LeftButton);
    editor->PlaceKomp(static_cast<std::uint16_t>(201 + kResistor));
    auto* b = static_cast<TComponent*>(d.Objects[d.Objects.size() - 1]);
    drag(b->Position, {{300, -100}}, Qt::LeftButton);
    // Dragging with the right button from pin to pin draws the wire whose bends the next drag
    // changes.
    drag(a->PinPoint(1), {b->PinPoint(1)}, Qt::RightButton);
    // Away and back: the bends of the first steps go at button up.
    drag(b->Position, {{310, -110}, {320, -120}, {300, -100}}, Qt::LeftButton);
    // The clean-up at button up changes the number of objects after the last move, so a count
    // taken during the drag would be out of date here.
    EXPECT_EQ(frame->TopBar()->ObjectCount(), d.Objects.size());
}

TEST_F(EditorInFrameTest, MenuItemsFollowTheWindow) {
    frame->Command(24331);
    TEditorWindow* editor = Editor(0);
    TMenuResource& menu = frame->Menu(mkEditor);
    EXPECT_FALSE(menu.FindItem(24333)->isEnabled());
    EXPECT_FALSE(menu.FindItem(24320)->isEnabled());
    EXPECT_TRUE(menu.FindItem(110)->isEnabled());
    EXPECT_TRUE(menu.FindItem(302)->isChecked());
    EXPECT_FALSE(menu.FindItem(303)->isChecked());
    // Setting the flag must update the menu and the hint bar by itself; no command or activation
    // follows that could refresh them.
    editor->SetModified(true);
    EXPECT_TRUE(menu.FindItem(24333)->isEnabled());
    EXPECT_TRUE(frame->HintBar()->Modified());
}

TEST_F(EditorInFrameTest, ClosingTheLastEditorShowsTheNoChildState) {
    frame->Command(24331);
    Editor(0)->Command(406);
    Editor(0)->SetModified(true);
    // The editor is marked as changed, so closing it asks a question. The answer has to be waiting
    // before close is called.
    boxes.answers.push_back(MsgResult::No); // close without saving
    frame->ActiveSubWindow()->close();
    // Objects given to deleteLater go when their event is delivered, which no event loop does
    // here. This forces it, so the checks see the frame after the editor is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frame->SelectedMenu(), mkNoChild);
    EXPECT_EQ(frame->TopBar()->Zoom(), 0);
    EXPECT_EQ(frame->TopBar()->ObjectCount(), 0);
    EXPECT_EQ(frame->TopBar()->Line1(), TTopBar::DefaultLine1);
    EXPECT_FALSE(frame->HintBar()->Modified());
    EXPECT_FALSE(frame->HintBar()->Painting());
}

TEST_F(EditorInFrameTest, OpeningADesignFileAndAFailedOne) {
    // A design written by the editor's own file format.
    std::string bytes;
    {
        // The design lives in a block of its own: just its encoded bytes go on to the file.
        TDesign design;
        TNode* a = TNode::Create(design, {0, 0}, 1);
        TNode* b = TNode::Create(design, {40, 0}, 1);
        TWire::Create(design, 1, 0, a, b)->State = osNormal;
        ASSERT_EQ(EncodeDesign(design, TDesignView{}, TAnalysisSettings{}, bytes), dfOk);
    }
    const std::string good = dir.Write("Good.GEF", bytes);
    const std::string bad = dir.Write("bad.gef", "ZET DIVUZ");
    frame->OpenFileByName(good);
    ASSERT_EQ(frame->Client()->subWindowList().size(), 1);
    // Nodes are kept in a list of their own, so two nodes and a wire count as one object.
    EXPECT_EQ(Editor(0)->Design().Objects.size(), 1u);
    EXPECT_EQ(frame->TopBar()->ObjectCount(), 1);
    EXPECT_EQ(frame->HintBar()->Text().toStdString(),
              "Reading file\"" + good + "\". Original filename :");

    frame->OpenFileByName(bad);
    // The failed file leaves no empty window behind: the count stays at 1 and a single box tells
    // of the error.
    EXPECT_EQ(frame->Client()->subWindowList().size(), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "File open error");
}

// The Edit, File and Simulation items follow the window's state.
TEST_F(EditorInFrameTest, EditItemsFollowTheSelection) {
    // The buffer is shared by all editors and outlives a window. Anything left in it from another
    // test would enable Paste from the start.
    EditorCopyBuffer().Clear();
    frame->Command(cmNew);
    TEditorWindow* editor = Editor(0);
    TMenuResource& menu = frame->Menu(mkEditor);
    const auto enabled = [&](std::uint16_t id) { return menu.FindItem(id)->isEnabled(); };
    TDesign& d = editor->Design();
    TComponent* r1 = TComponent::Place(d, kResistor, {0, 0}, d.TakeNameNumber(kResistor));
    TComponent* r2 = TComponent::Place(d, kResistor, {100, 0}, d.TakeNameNumber(kResistor));
    AddWire(d, r1->Pins[0].Node, r2->Pins[0].Node);
    // States are set directly here, so SelectedCount must be brought into line by hand and the
    // menu told to look again.
    for (TSchematicObject* o : d.Objects)
        o->State = osNormal;
    d.SelectedCount = 0;
    editor->UpdateEditItems();
    for (std::uint16_t id : {cmCut, cmCopy, cmDelete, cmPaste})
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(cmRotate)) << "nothing selected is a complete group";

    r1->State = osSelected; // its pin wire leads to an unselected part
    d.SelectedCount = 1;
    editor->UpdateEditItems();
    for (std::uint16_t id : {cmCut, cmCopy, cmDelete})
        EXPECT_TRUE(enabled(id)) << id;
    // Turning r1 alone would tear it from the wire's other end, so an incomplete group may be cut
    // or copied but not rotated or mirrored.
    EXPECT_FALSE(enabled(cmRotate));
    EXPECT_FALSE(enabled(cmMirror));
    EXPECT_EQ(menu.FindItem(cmCut)->text(), "&Cut\tShift+Del");

    editor->Command(cmCopy);
    EXPECT_TRUE(enabled(cmPaste));
    editor->Command(cmDelete);
    EXPECT_FALSE(enabled(cmCut));
    EXPECT_TRUE(enabled(cmPaste)) << "nothing grays Paste again";
    EXPECT_TRUE(enabled(cmSave));
    // Deleting takes just the selected part: of two resistors and a wire, one resistor and the
    // wire remain.
    EXPECT_EQ(frame->TopBar()->ObjectCount(), 2);

    TDCAnalysis dc;
    dc.Enabled = true;
    // The result is handed over as if the dialog had just closed, and the check mark must end up
    // on DC alone.
    editor->DlgClosed(dbDC, dc);
    EXPECT_FALSE(menu.FindItem(cmACAnalysis)->isChecked());
    EXPECT_TRUE(menu.FindItem(cmDCAnalysis)->isChecked());
    EXPECT_FALSE(menu.FindItem(cmTransientAnalysis)->isChecked());
}

// Each key of the accelerator table reaches the active editor as its command.
TEST_F(EditorInFrameTest, TheAcceleratorsReachTheActiveEditor) {
    EditorCopyBuffer().Clear();
    Settings.InputExt = "inp";
    // The fixture's frame was made without a simulator, which grays Start
    // simulation and so its key.
    frame->Menu(mkEditor).FindItem(cmStartSimulation)->setEnabled(true);
    frame->Command(cmNew);
    TEditorWindow* editor = Editor(0);
    // Save writes to this name, so it is pointed into the temporary directory.
    editor->Design().FileName = dir.File("keys.gef");
    frame->activateWindow();
    QApplication::setActiveWindow(frame.get());
    editor->viewport()->setFocus();
    TDesign& d = editor->Design();
    // Selects everything and keeps SelectedCount equal to the number of selected objects, which
    // the commands rely on.
    const auto select = [&] {
        for (TSchematicObject* o : d.Objects)
            o->State = osSelected;
        d.SelectedCount = static_cast<std::uint16_t>(d.Objects.size());
        editor->UpdateEditItems();
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(editor->viewport(), k, m);
        // Work that a command leaves in the event queue is done before the next check.
        QApplication::processEvents();
    };
    TComponent::Place(d, kResistor, {0, 0}, d.TakeNameNumber(kResistor));
    select();

    key(Qt::Key_Insert, Qt::ControlModifier); // Copy
    EXPECT_FALSE(EditorCopyBuffer().Empty());
    key(Qt::Key_Insert, Qt::ShiftModifier); // Paste
    EXPECT_EQ(d.Objects.size(), 2u);
    // A paste leaves just the new part selected, so both are selected again for Cut to empty the
    // design.
    select();
    key(Qt::Key_Delete, Qt::ShiftModifier); // Cut
    EXPECT_TRUE(d.Objects.empty());
    // The buffer now holds the two parts that were cut. They arrive selected, so Delete can take
    // them away without another select; pasting does not use the buffer up.
    key(Qt::Key_Insert, Qt::ShiftModifier);
    key(Qt::Key_Delete); // Delete
    EXPECT_TRUE(d.Objects.empty());
    key(Qt::Key_Insert, Qt::ShiftModifier);
    key(Qt::Key_Delete, Qt::ControlModifier); // Delete too
    EXPECT_TRUE(d.Objects.empty());

    key(Qt::Key_F2); // Save
    EXPECT_TRUE(std::filesystem::exists(dir.File("keys.gef")));
    EXPECT_FALSE(editor->Modified());

    // With AC off no analysis is enabled, so the key brings up an error box instead of a run. The
    // box is proof enough that the key arrived.
    editor->Analyses().AC.Enabled = false;
    boxes.Clear();
    key(Qt::Key_S, Qt::ControlModifier); // Start simulation
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Simmulation error");

    // Each analysis dialog takes the focus; the user comes back to the frame.
    for (Qt::Key k : {Qt::Key_A, Qt::Key_D, Qt::Key_T}) {
        QApplication::setActiveWindow(frame.get());
        key(k, Qt::ControlModifier);
    }
    // Each open dialog holds one bit, so the sum of three bits shows that all three keys worked.
    EXPECT_EQ(editor->OpenDialogs(), dbAC | dbDC | dbTransient);
}

} // namespace
} // namespace tervan::test
