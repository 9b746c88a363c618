/*
 * Drives graph windows with mouse, wheel, key and focus events and checks the cross-hair, the bars
 * and menus around it, and the information popup. Most moves are sent straight to a widget through
 * Move; one test goes through the window system to get the delivery order of a real display. The
 * cross-hair is drawn into the window's picture, so the tests keep a clean copy and compare pixels
 * to see that it is drawn and fully removed. At most one window tracks the mouse at a time, and
 * TrackingWindow must agree with that window's own state.
 */
#include "GraphFixture.h"

#include "postprocessor/gui/TrackingWindow.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/TopBar.h"

#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

namespace tervan::test {
namespace {

// x 0..400 and y 0..200 on a 460 × 260 client: one unit a pixel.
const std::string kLine = OutputText("  TIME  V(2)", "0.0  0.0\n400.0  200.0\n");

// The event is handled before this returns and passes the application's event filters on its way,
// but the real mouse pointer stays where it is. The point is in the widget's own coordinates.
void Move(QWidget* widget, QPoint at) {
    QMouseEvent event(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Counts unequal pixels over the size of a, so b must be at least as large.
int Differences(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST_F(GraphTest, TheCrossHairShowsTheDataCoordinatesAndLeavesNoTrace) {
    TGraphWindow* window = Open(kLine);
    ASSERT_EQ(window->size(), QSize(460, 260));
    window->RenderIfNeeded();
    // Rendering comes first so that the picture is complete, and the deep copy keeps it apart from
    // what is drawn into the window later.
    const QImage clean = window->Picture().copy();
    Move(window, QPoint(230, 130)); // the middle of the plot
    EXPECT_TRUE(window->Tracking());
    EXPECT_EQ(TrackingWindow(), window);
    EXPECT_EQ(window->cursor().shape(), Qt::BlankCursor);
    EXPECT_EQ(Frame().HintBar()->HintNumber(), 1);
    // The plot begins 30 pixels from the left and y grows upwards from pixel 230, so (230,130)
    // gives 230 - 30 = 200 and 230 - 130 = 100. In the same way (131,80) below gives (101,150).
    EXPECT_EQ(Frame().TopBar()->PositionText(), "(200,100)");
    // The cross-hair inverts the colours under it, and the OR puts back the opaque alpha that the
    // inversion clears: white 0xFFFFFFFF becomes 0xFF000000. Pixel 10 lies left of the plot, so
    // the horizontal line runs beyond the axes.
    EXPECT_EQ(window->Picture().pixel(10, 130), ~clean.pixel(10, 130) | 0xFF000000U);

    Move(window, QPoint(131, 80));
    EXPECT_EQ(Frame().TopBar()->PositionText(), "(101,150)");
    // The line has moved to row 80, so row 130 must have its old colour back.
    EXPECT_EQ(window->Picture().pixel(10, 130), clean.pixel(10, 130));

    // Below the x axis: the cross-hair goes, the arrow comes back.
    Move(window, QPoint(130, 260 - 20));
    EXPECT_FALSE(window->Tracking());
    EXPECT_EQ(TrackingWindow(), nullptr);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Differences(window->Picture(), clean), 0);

    // Left of the y axis likewise.
    Move(window, QPoint(100, 100));
    ASSERT_TRUE(window->Tracking());
    Move(window, QPoint(30, 100));
    EXPECT_FALSE(window->Tracking());
    EXPECT_EQ(Differences(window->Picture(), clean), 0);
}

// Two ways to lose the mouse are tried: a move sent to another widget, of which the window itself
// gets no event, and a Leave event sent to the window.
TEST_F(GraphTest, TheMouseOverAnotherWindowEndsTheCrossHairAtOnce) {
    TGraphWindow* window = Open(kLine);
    Move(window, QPoint(200, 100));
    ASSERT_TRUE(window->Tracking());
    // The application-wide filter sees the move meant for the bar.
    Move(Frame().TopBar(), QPoint(5, 5));
    EXPECT_FALSE(window->Tracking());
    EXPECT_EQ(TrackingWindow(), nullptr);

    Move(window, QPoint(200, 100));
    ASSERT_TRUE(window->Tracking());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(window, &leave);
    EXPECT_FALSE(window->Tracking());
}

// Through the window system, as a display delivers input: the event goes to
// the widget under the mouse and, while unaccepted, on to its parents, where
// the application-wide filter sees it once more.
TEST_F(GraphTest, TheCrossHairStaysThroughClicksAndTheWheelAsTheDisplayDeliversThem) {
    TGraphWindow* window = Open(kLine);
    window->RenderIfNeeded();
    const QImage clean = window->Picture().copy();
    QWidget* top = window->window();
    QWindow* display = top->windowHandle();
    // Events for the display need coordinates of the top-level window, not of the graph.
    const auto at = [&](QPoint p) { return window->mapTo(top, p); };
    QTest::mouseMove(display, at(QPoint(300, 50)));
    QTest::mouseMove(display, at(QPoint(230, 130)));
    ASSERT_TRUE(window->Tracking());
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(display, button, {}, at(QPoint(230, 130)));
        EXPECT_TRUE(window->Tracking()) << button;
    }
    // A fresh rendering must bring the cross-hair with it, not wipe it out.
    window->RenderIfNeeded();
    EXPECT_EQ(window->Picture().pixel(10, 130), ~clean.pixel(10, 130) | 0xFF000000U);
    // The wheel zooms, the cross-hair stays; Home shows the whole table again.
    QWheelEvent wheel(QPointF(at(QPoint(230, 130))),
                      QPointF(top->mapToGlobal(at(QPoint(230, 130)))), {}, QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // One notch of a usual wheel is 120. The event goes to the innermost child under the point, as
    // a display would send it, and not straight to the graph window.
    QApplication::sendEvent(top->childAt(at(QPoint(230, 130))), &wheel);
    EXPECT_TRUE(window->Tracking());
    EXPECT_FALSE(window->View().IsAll());
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_TRUE(window->View().IsAll());

    // Onto the popup, a window of its own: the cross-hair goes, and the move
    // passed on from its check box starts none.
    const QPoint popup = window->InfoPopup()->geometry().center();
    QTest::mouseMove(display, at(popup));
    EXPECT_FALSE(window->Tracking());
    // The comparison with the first picture works only because Home has undone the zoom.
    EXPECT_EQ(Differences(window->Picture(), clean), 0);
}

TEST_F(GraphTest, OnlyOneWindowOfTheProgramHasACrossHair) {
    TGraphWindow* first = Open(kLine, "a.OUT");
    TGraphWindow* second = Open(kLine, "b.OUT");
    // The window opened last is the active one, so the first has to be activated before a move can
    // start its cross-hair.
    Frame().Client()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    Move(first, QPoint(200, 100));
    ASSERT_TRUE(first->Tracking());
    Frame().Client()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    EXPECT_FALSE(first->Tracking()); // it lost the focus
    Move(second, QPoint(200, 100));
    EXPECT_TRUE(second->Tracking());
    EXPECT_EQ(TrackingWindow(), second);
    second->parentWidget()->close();
    // Qt deletes the closed window through a posted event. Delivering it here makes the deletion
    // happen before the check that no pointer to the dead window remains.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TrackingWindow(), nullptr);
}

TEST_F(GraphTest, AMoveOverAWindowThatIsNotActiveShowsTheArrowOrActivatesIt) {
    TGraphWindow* first = Open(kLine, "a.OUT");
    Open(kLine, "b.OUT");
    Move(first, QPoint(200, 100));
    EXPECT_FALSE(first->Tracking());
    EXPECT_EQ(first->cursor().shape(), Qt::ArrowCursor);
    // The same move is sent twice and just this setting differs: without it the inactive window
    // shows the arrow, with it the window becomes active.
    Settings.AutoFocus = true;
    Move(first, QPoint(200, 100));
    EXPECT_EQ(Frame().ActiveSubWindow()->widget(), first);
}

TEST_F(GraphTest, FocusSetsTheGraphMenusAndBarsAndTheLastLossClearsThem) {
    TGraphWindow* window = Open(kLine);
    // The mark is set beforehand and the focus taken away and given back, so the cleared mark
    // below must come from the focus change.
    Frame().HintBar()->ShowModified(true);
    Frame().Client()->setActiveSubWindow(nullptr);
    Frame().Client()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    EXPECT_EQ(Frame().SelectedMenu(), mkGraph);
    EXPECT_FALSE(Frame().HintBar()->Modified());
    EXPECT_EQ(Frame().TopBar()->ObjectCount(), 2);
    EXPECT_EQ(Frame().TopBar()->Line1(), "Graphic Postprocessor");
    window->parentWidget()->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Frame().SelectedMenu(), mkNoChild);
    EXPECT_EQ(Frame().TopBar()->ObjectCount(), 0);
    EXPECT_EQ(Frame().TopBar()->Zoom(), 0);
    EXPECT_EQ(Frame().TopBar()->PositionText(), "(0,0)");
}

TEST_F(GraphTest, ThePopupIsDraggedInsideAndPushedBackWhenTheWindowShrinks) {
    TGraphWindow* window = Open(OutputText("  T  A  B", "0  1  2\n1  2  3\n"));
    TGraphInfoDialog* popup = window->InfoPopup();
    ASSERT_NE(popup, nullptr);
    const QPoint start = popup->pos();
    const QPoint grip(popup->width() - 3, popup->height() - 3); // clear of the controls
    QTest::mousePress(popup, Qt::LeftButton, {}, grip);
    EXPECT_TRUE(popup->Dragging());
    // The popup follows the mouse by the same offset, 150 pixels left and 100 down. The position
    // is relative to the popup where it stands before the move.
    Move(popup, grip + QPoint(-150, 100));
    QTest::mouseRelease(popup, Qt::LeftButton, {}, grip + QPoint(-150, 100));
    EXPECT_FALSE(popup->Dragging());
    EXPECT_EQ(popup->pos(), start + QPoint(-150, 100));

    // A drag never takes it out of the window.
    QTest::mousePress(popup, Qt::LeftButton, {}, grip);
    // Far more than the window's size, so the position must stop at the corner (0,0).
    Move(popup, grip + QPoint(-5000, -5000));
    QTest::mouseRelease(popup, Qt::LeftButton, {}, grip);
    EXPECT_EQ(popup->pos(), QPoint(0, 0));

    popup->move(300, 200);
    window->parentWidget()->resize(window->parentWidget()->size() - QSize(200, 100));
    // Lets pending layout and resize events arrive before the popup's place is read.
    QApplication::processEvents();
    // QRect's right and bottom are the last pixels inside, hence the - 1 for a popup that touches
    // the window's edge. The size check after it shows that the popup was pushed back and not
    // squeezed.
    EXPECT_EQ(popup->geometry().right(), window->width() - 1);
    EXPECT_EQ(popup->geometry().bottom(), window->height() - 1);
    EXPECT_EQ(popup->size(), QSize(popup->Metrics().X(59), popup->Metrics().Height(2)));
}

} // namespace
} // namespace tervan::test
