/*
 * Converts an anchor and alignment into the baseline start that drawText takes, and returns the
 * box covered.
 */
#include "editor/AlignedText.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tervan {

QRectF DrawAlignedText(QPainter& painter, QPointF anchor, const QString& text, THAlign h,
                       TVAlign v) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = metrics.horizontalAdvance(text);
    double x = anchor.x();
    if (h == THAlign::Centre)
        x -= width / 2;
    else if (h == THAlign::Right)
        x -= width;
    // Y grows downwards. For Middle, ascent 12 and descent 4 put the baseline 4 below the anchor,
    // so the text reaches 8 to either side.
    double baseline = anchor.y();
    if (v == TVAlign::Top)
        baseline += metrics.ascent();
    else if (v == TVAlign::Middle)
        baseline += (metrics.ascent() - metrics.descent()) / 2;
    else
        baseline -= metrics.descent();
    painter.drawText(QPointF(x, baseline), text);
    return {x, baseline - metrics.ascent(), width, metrics.height()};
}

} // namespace tervan
