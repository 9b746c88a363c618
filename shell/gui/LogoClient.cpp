/*
 * Draws a centred logo on the viewport of an MDI area and turns mouse moves into hints. Moves over
 * the viewport arrive through viewportEvent, those over the two scroll bars through the event
 * filter installed in the constructor. Mouse tracking is on for all three, as moves without a
 * pressed button would otherwise not be sent.
 */
#include "shell/gui/LogoClient.h"

#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/HintTable.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>

namespace tervan {

const char* const TLogoClient::LogoText = "Zet";

TLogoClient::TLogoClient(QWidget* parent) : QMdiArea(parent) {
    viewport()->setMouseTracking(true);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setMouseTracking(true);
        bar->installEventFilter(this);
    }
}

QFont TLogoClient::LogoFont() {
    static const QFont font = [] {
        QFont f("Times");
        f.setStyleHint(QFont::Serif);
        // Steps down from 100 pixels until the whole line height, not just the letters, fits in
        // 100; the static font makes this run once.
        int size = 100;
        for (; size > 1; --size) {
            f.setPixelSize(size);
            if (QFontMetrics(f).height() <= 100)
                break;
        }
        return f;
    }();
    return font;
}

void TLogoClient::paintEvent(QPaintEvent* event) {
    QMdiArea::paintEvent(event);
    QPainter p(viewport());
    p.setFont(LogoFont());
    p.setPen(Qt::white);
    const QFontMetrics metrics(p.font());
    const QString text = LogoText;
    // A text 200 wide in a viewport of 800 starts at x = 300; the y passed below is the baseline.
    const int x = (viewport()->width() - metrics.horizontalAdvance(text)) / 2;
    p.drawText(x, viewport()->height() / 2, text);
}

void TLogoClient::resizeEvent(QResizeEvent* event) {
    QMdiArea::resizeEvent(event);
    // The logo's place depends on the size, so repainting only a newly exposed strip would leave
    // pieces of the old one.
    viewport()->update();
}

bool TLogoClient::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::MouseMove)
        if (THintBar* hints = FrameHintBar())
            hints->SetHint(1);
    return QMdiArea::viewportEvent(event);
}

bool TLogoClient::eventFilter(QObject* watched, QEvent* event) {
    const bool horizontal = watched == horizontalScrollBar();
    if ((horizontal || watched == verticalScrollBar()) && event->type() == QEvent::MouseMove)
        if (THintBar* hints = FrameHintBar())
            hints->SetHint(
                HitTestHint(horizontal ? htHScroll : htVScroll, FrameClientHint, FrameCaptionHint));
    return QMdiArea::eventFilter(watched, event);
}

} // namespace tervan
