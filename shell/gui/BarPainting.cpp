/*
 * Paints lines, boxes and text for the bars as filled rectangles on whole pixels, so no pen width
 * or line cap plays a part. Callers give boxes by exclusive edges, which EdgesRect turns into the
 * QRect that BarRectangle takes. BarFont finds a font that fits a cell height, and BarText places
 * text by the top of the cell in the font the painter has at that moment.
 */
#include "shell/gui/BarPainting.h"

#include <QFontMetrics>

#include <map>

namespace tervan {

// Steps back one pixel from b towards a, since a QRect made of two points includes both: x 10 to 5
// gives last 6 and fills 6 to 10. Equal points and slanted lines draw nothing.
void BarLine(QPainter& p, QPoint a, QPoint b, const QColor& colour) {
    if (a.y() == b.y()) {
        if (a.x() == b.x())
            return;
        const int step = b.x() > a.x() ? 1 : -1;
        const int last = b.x() - step;
        p.fillRect(
            QRect(QPoint(std::min(a.x(), last), a.y()), QPoint(std::max(a.x(), last), a.y())),
            colour);
    } else if (a.x() == b.x()) {
        const int step = b.y() > a.y() ? 1 : -1;
        const int last = b.y() - step;
        p.fillRect(
            QRect(QPoint(a.x(), std::min(a.y(), last)), QPoint(a.x(), std::max(a.y(), last))),
            colour);
    }
}

QRect EdgesRect(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

void BarRectangle(QPainter& p, const QRect& edges, const QColor& outline, const QColor& fill) {
    if (edges.width() <= 0 || edges.height() <= 0)
        return;
    p.fillRect(edges, fill);
    const int l = edges.left(), t = edges.top(), w = edges.width(), h = edges.height();
    p.fillRect(QRect(l, t, w, 1), outline);
    p.fillRect(QRect(l, t + h - 1, w, 1), outline);
    p.fillRect(QRect(l, t, 1, h), outline);
    p.fillRect(QRect(l + w - 1, t, 1, h), outline);
}

QFont BarFont(int cellHeight) {
    // The classic font request names the cell height; Qt sizes the em, so take
    // the largest pixel size whose line height fits the cell.
    static std::map<int, QFont> cache;
    if (auto it = cache.find(cellHeight); it != cache.end())
        return it->second;
    QFont font("Arial");
    font.setStyleHint(QFont::SansSerif);
    font.setWeight(QFont::Normal);
    int size = cellHeight;
    // Ends at 1 when no size fits, so the font still gets a valid pixel size.
    for (; size > 1; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).height() <= cellHeight)
            break;
    }
    font.setPixelSize(size);
    cache.emplace(cellHeight, font);
    return font;
}

void BarText(QPainter& p, int x, int y, const QString& text) {
    // drawText takes the baseline, hence the added ascent.
    p.drawText(x, y + p.fontMetrics().ascent(), text);
}

} // namespace tervan
