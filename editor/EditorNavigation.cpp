// Moving around the design with the mouse: the wheel scrolls (Shift+wheel
// sideways), Ctrl+wheel zooms by the zoom steps about the point under the
// pointer, and a middle-button drag pans.
#include "editor/EditorWindow.h"

#include "shell/gui/FrameBars.h"
#include "shell/gui/TopBar.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace tervan {

namespace {

constexpr int WheelStep = 120; // angle of one notch, in eighths of a degree

} // namespace

void TEditorWindow::ZoomAround(QPoint at, int steps) {
    const TPoint fixed = SetupMapping().ToLogical(at);
    std::uint16_t zoom = Zoom();
    for (; steps > 0 && zoom < MaxZoom; --steps)
        zoom = ZoomInStep(zoom);
    for (; steps < 0 && zoom > MinZoom; ++steps)
        zoom = ZoomOutStep(zoom);
    if (zoom == Zoom())
        return;
    document_.View.Zoom = zoom;
    UpdateScrollRange();
    // device = (logical + WorldSize/2)·Z/100 − scroll, solved for the scroll.
    const std::int64_t x = RoundDiv((std::int64_t{fixed.X} + WorldSize / 2) * zoom, 100) - at.x();
    const std::int64_t y = RoundDiv((std::int64_t{WorldSize / 2} - fixed.Y) * zoom, 100) - at.y();
    ScrollTo(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    if (TTopBar* bar = FrameTopBar(); bar && IsActiveChild())
        bar->SetZoom(Zoom());
    InvalidateAll(true);
}

bool TEditorWindow::WheelEvent(QEvent* event) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    wheel->accept();
    if (editState_.Mode == emBusy || editState_.Mode == emDestroying)
        return true;
    const Qt::KeyboardModifiers keys = wheel->modifiers();
    QPoint delta = wheel->angleDelta();
    // Shift+wheel arrives as vertical turns on most mice; some systems turn
    // it into horizontal ones already.
    if ((keys & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    wheelRest_ += delta;
    const int stepsX = wheelRest_.x() / WheelStep;
    const int stepsY = wheelRest_.y() / WheelStep;
    wheelRest_ -= QPoint(stepsX * WheelStep, stepsY * WheelStep);
    if (keys & Qt::ControlModifier) {
        // Zooming only while no gesture runs: a band or a wire keeps its
        // pixels on the screen.
        if (stepsY != 0 && editState_.Mode == emReady)
            ZoomAround(wheel->position().toPoint(), stepsY);
        return true;
    }
    if (stepsX != 0)
        horizontalScrollBar()->setValue(XPos() - stepsX * XLine());
    if (stepsY != 0)
        verticalScrollBar()->setValue(YPos() - stepsY * YLine());
    return true;
}

bool TEditorWindow::PanEvent(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (mouse->button() != Qt::MiddleButton || editState_.Mode != emReady)
            return false;
        panning_ = true;
        panFrom_ = global;
        panScroll_ = QPoint(XPos(), YPos());
        viewport()->setCursor(Qt::ClosedHandCursor);
        return true;
    case QEvent::MouseMove:
        if (!panning_)
            return false;
        ScrollTo(panScroll_.x() - (global.x() - panFrom_.x()),
                 panScroll_.y() - (global.y() - panFrom_.y()));
        MouseMoved(mouse->position().toPoint());
        return true;
    case QEvent::MouseButtonRelease:
        if (!panning_ || mouse->button() != Qt::MiddleButton)
            return panning_;
        panning_ = false;
        viewport()->unsetCursor();
        return true;
    default:
        return panning_;
    }
}

} // namespace tervan
