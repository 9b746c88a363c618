#include "EditorFixture.h"

#include "editor/EditorWindows.h"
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

#include <fstream>

namespace tervan::test {
namespace {

class EditorInFrameTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        saved_ = WindowMakers();
        RegisterEditorWindows();
        frame = std::make_unique<TDivuzFrame>();
        frame->resize(900, 700);
        frame->show();
    }
    void TearDown() override {
        frame.reset();
        WindowMakers() = saved_;
        EditorTest::TearDown();
    }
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

    first->Command(406);
    EXPECT_EQ(frame->TopBar()->Zoom(), 200);
    frame->Command(24331);
    TEditorWindow* second = Editor(1);
    EXPECT_EQ(frame->ActiveSubWindow(), second->SubWindow());
    EXPECT_EQ(frame->TopBar()->Zoom(), 100);
    EXPECT_EQ(second->Design().FileName, dir.Path() + "/Prog Dir/noname02.gef");

    frame->Client()->setActiveSubWindow(first->SubWindow());
    EXPECT_EQ(frame->TopBar()->Zoom(), 200);

    // Zoom commands reach the active editor through the frame.
    frame->Command(405);
    EXPECT_EQ(first->Zoom(), 100);
    EXPECT_EQ(second->Zoom(), 100);
}

TEST_F(EditorInFrameTest, KeypadKeysZoom) {
    frame->Command(24331);
    TEditorWindow* editor = Editor(0);
    frame->activateWindow();
    QApplication::setActiveWindow(frame.get());
    editor->viewport()->setFocus();
    QTest::keyClick(editor->viewport(), Qt::Key_Minus, Qt::KeypadModifier);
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
    frame->HintBar()->SetHint(7);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &move);
    EXPECT_EQ(frame->TopBar()->CursorX(), 10);
    EXPECT_EQ(frame->TopBar()->CursorY(), -10);
    EXPECT_EQ(frame->HintBar()->HintNumber(), 1);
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
    editor->SetModified(true);
    EXPECT_TRUE(menu.FindItem(24333)->isEnabled());
    EXPECT_TRUE(frame->HintBar()->Modified());
}

TEST_F(EditorInFrameTest, ClosingTheLastEditorShowsTheNoChildState) {
    frame->Command(24331);
    Editor(0)->Command(406);
    Editor(0)->SetModified(true);
    boxes.answers.push_back(MsgResult::No); // close without saving
    frame->ActiveSubWindow()->close();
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
    EXPECT_EQ(Editor(0)->Design().Objects.size(), 1u);
    EXPECT_EQ(frame->TopBar()->ObjectCount(), 1);
    EXPECT_EQ(frame->HintBar()->Text().toStdString(),
              "Reading file\"" + good + "\". Original filename :");

    frame->OpenFileByName(bad);
    EXPECT_EQ(frame->Client()->subWindowList().size(), 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "File open error");
}

} // namespace
} // namespace tervan::test
