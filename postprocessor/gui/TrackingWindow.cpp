#include "postprocessor/gui/TrackingWindow.h"

#include "postprocessor/gui/GraphWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

namespace tervan {

namespace {

QPointer<TGraphWindow>& Tracking() {
    static QPointer<TGraphWindow> window;
    return window;
}

bool IsMouseEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

// Whether a mouse event seen by the filter happened over the tracking
// window's client area, judged by the widget under the mouse and not by the
// event's receiver: an event the window leaves unaccepted goes on to its
// parents (the sub-window, the MDI area, which hands a wheel on to its
// hidden scroll bar), and the filter sees it again there.
bool OverWindow(const TGraphWindow& window, const QEvent& event) {
    const QPointF global = event.type() == QEvent::Wheel
                               ? static_cast<const QWheelEvent&>(event).globalPosition()
                               : static_cast<const QMouseEvent&>(event).globalPosition();
    return QApplication::widgetAt(global.toPoint()) == &window;
}

// Sees every mouse event of the program before its window does.
class TTrackingFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        TGraphWindow* window = Tracking();
        if (!window || !watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Leave && watched == window)
            window->StopTracking();
        else if (IsMouseEvent(event->type()) && !OverWindow(*window, *event))
            window->StopTracking();
        return false;
    }
};

} // namespace

TGraphWindow* TrackingWindow() {
    return Tracking();
}

void SetTrackingWindow(TGraphWindow* window) {
    Tracking() = window;
}

void InstallTrackingFilter() {
    static QPointer<TTrackingFilter> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new TTrackingFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace tervan
