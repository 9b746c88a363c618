// The mouse's ways around the design: the wheel scrolls, Shift+wheel
// sideways, Ctrl+wheel zooms about the pointer, the middle button pans.
#include "tests/editor/MouseFixture.h"

#include <QCoreApplication>
#include <QWheelEvent>

namespace tervan::test {
namespace {

class NavigationTest : public MouseTest {
protected:
    // A notch is 120 units of angle delta, and a positive count turns the wheel away from the
    // user. The pixel delta stays null, so the angle is all the window has to go by. sendEvent
    // delivers at once, so a test can check the result on the next line.
    void Wheel(QPoint at, int notches, Qt::KeyboardModifiers keys = {}) {
        QWheelEvent event(at, View()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, keys, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(View(), &event);
    }
};

TEST_F(NavigationTest, CtrlWheelZoomsByTheStepsKeepingThePointUnderThePointer) {
    const QPoint at(120, 90);
    // Taken before the zoom changes, since the mapping changes with it; mapping this point back
    // afterwards shows how far it has moved from the pointer.
    const TPoint under = W().SetupMapping().ToLogical(at);
    const std::uint16_t zoom = W().Zoom();
    Wheel(at, 1, Qt::ControlModifier);
    EXPECT_EQ(W().Zoom(), ZoomInStep(zoom));
    EXPECT_LE((W().SetupMapping().ToDevice(under) - at).manhattanLength(), 1);
    // One step in followed by two steps out ends one step below the starting zoom, so the
    // expectation is counted from the old value.
    Wheel(at, -2, Qt::ControlModifier);
    EXPECT_EQ(W().Zoom(), ZoomOutStep(zoom));
    // Within the pixel that rounding allows.
    EXPECT_LE((W().SetupMapping().ToDevice(under) - at).manhattanLength(), 1);
}

TEST_F(NavigationTest, WheelScrollsVerticallyAndShiftWheelSideways) {
    const QPoint before(W().XPos(), W().YPos());
    Wheel({50, 50}, -1);
    EXPECT_EQ(QPoint(W().XPos(), W().YPos()), before + QPoint(0, W().YLine()));
    Wheel({50, 50}, -1, Qt::ShiftModifier);
    // The sideways step adds to the vertical one already made, and y must not move again.
    EXPECT_EQ(QPoint(W().XPos(), W().YPos()), before + QPoint(W().XLine(), W().YLine()));
    EXPECT_EQ(W().Zoom(), 100);
}

TEST_F(NavigationTest, AMiddleDragPansAndLeavesTheDesignAlone) {
    PlaceAt(kResistor, {100, -100});
    const std::uint16_t count = static_cast<std::uint16_t>(D().Objects.size());
    const QPoint before(W().XPos(), W().YPos());
    QTest::mousePress(View(), Qt::MiddleButton, {}, QPoint(200, 150));
    // Built by hand so that the event carries the held middle button: a move has no button of its
    // own, just the set of those that are down.
    QMouseEvent move(QEvent::MouseMove, QPointF(170, 110), View()->mapToGlobal(QPointF(170, 110)),
                     Qt::NoButton, Qt::MiddleButton, {});
    QCoreApplication::sendEvent(View(), &move);
    QTest::mouseRelease(View(), Qt::MiddleButton, {}, QPoint(170, 110));
    // The pointer went from (200, 150) to (170, 110), 30 left and 40 up, so the scroll position
    // grows by (30, 40) and the design follows the hand.
    EXPECT_EQ(QPoint(W().XPos(), W().YPos()), before + QPoint(30, 40));
    EXPECT_EQ(W().EditState().Mode, emReady);
    EXPECT_EQ(D().Objects.size(), count);
}

} // namespace
} // namespace tervan::test
