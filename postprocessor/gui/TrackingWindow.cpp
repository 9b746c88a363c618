#include "postprocessor/gui/TrackingWindow.h"

#include "postprocessor/gui/GraphWindow.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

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

// Sees every mouse event of the program before its window does.
class TTrackingFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        TGraphWindow* window = Tracking();
        if (!window || !watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Leave && watched == window) {
            window->StopTracking();
        } else if (IsMouseEvent(event->type())) {
            if (watched != window) {
                window->StopTracking();
            } else if (event->type() != QEvent::Wheel) {
                const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
                if (!window->rect().contains(p))
                    window->StopTracking();
            }
        }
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
