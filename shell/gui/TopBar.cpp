/*
 * Keeps the values of the bar's fields and paints them as texts, each clipped to a cell computed
 * from its current text. Every setter follows one path: measure the old cell, store the value,
 * measure the new cell, and pass both to Redraw, which asks Qt for a repaint of their union.
 * paintEvent then draws the whole bar from the stored values, clipped to the requested region.
 */
#include "shell/gui/TopBar.h"

#include "shell/gui/BarPainting.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/HintTable.h"

#include <QMouseEvent>
#include <QPaintEvent>

namespace tervan {

namespace {

constexpr int FontCell = 15;
const QColor EdgeShadow{112, 112, 112};

} // namespace

const char* const TTopBar::DefaultLine1 = "Tervan 1.0";
const char* const TTopBar::DefaultLine2 = "Draw a schematic, simulate it and view the results";

TTopBar::TTopBar(QWidget* parent) : QWidget(parent), line1_(DefaultLine1), line2_(DefaultLine2) {
    // Without tracking, moves would arrive only while a button is held, and the hint would not
    // follow the pointer.
    setMouseTracking(true);
    // Qt does not clear the background first, so paintEvent has to cover it itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString TTopBar::PositionText() const {
    // A text set by SetPositionText hides the numeric position until it is reset.
    if (positionText_)
        return *positionText_;
    return QString("(%1,%2)").arg(cursorX_).arg(cursorY_);
}

QString TTopBar::ZoomText() const {
    return QString("Zoom : %1%").arg(zoom_);
}

QString TTopBar::ObjectCountText() const {
    return QString("%1 Objects").arg(objectCount_);
}

int TTopBar::TextWidth(const QString& text) const {
    // Must be the font that paintEvent sets, or the cells would not fit the drawn texts.
    return QFontMetrics(BarFont(FontCell)).horizontalAdvance(text);
}

// A text's cell reaches one pixel beyond the text on either side and stays
// inside the bar's face, clear of the shaded edges.
QRect TTopBar::ObjectCountCell() const {
    return EdgesRect(3, 1, TextWidth(ObjectCountText()) + 5, 1 + FontCell) &
           EdgesRect(0, 0, width() - 1, height() - 2);
}

QRect TTopBar::PositionCell() const {
    return EdgesRect(3, 13, TextWidth(PositionText()) + 5, height() - 2) &
           EdgesRect(0, 0, width() - 1, height() - 2);
}

QRect TTopBar::ZoomCell() const {
    const int w = width();
    return EdgesRect(w - TextWidth(ZoomText()) - 2, 13, w - 1, height() - 2) &
           EdgesRect(0, 0, w - 1, height() - 2);
}

QRect TTopBar::MessageCell() const {
    const int w = width();
    // Both lines share one cell, as wide as the longer one.
    const int m = std::max(TextWidth(line1_), TextWidth(line2_));
    // Rounds down for negative values too, which occur when the message is wider than the bar: -3
    // gives -2, where plain division gives -1.
    const auto floorHalf = [](int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); };
    return EdgesRect(floorHalf(w - m) - 1, 1, floorHalf(w + m) + 2, height() - 2) &
           EdgesRect(0, 0, w - 1, height() - 2);
}

void TTopBar::Redraw(const QRect& oldCell, const QRect& newCell) {
    lastRedraw_ = oldCell | newCell;
    ++redrawCount_;
    update(lastRedraw_);
}

void TTopBar::SetMessage(std::optional<std::string> line1, std::optional<std::string> line2) {
    // Measured before the lines change; afterwards the extent of the old text is lost and its
    // remains could stay on screen.
    const QRect before = MessageCell();
    if (line1 && line2) {
        line1_ = QString::fromStdString(*line1);
        line2_ = QString::fromStdString(*line2);
    } else {
        line1_ = DefaultLine1;
        line2_ = DefaultLine2;
    }
    Redraw(before, MessageCell());
}

void TTopBar::SetPosition(std::int16_t x, std::int16_t y) {
    const QRect before = PositionCell();
    cursorX_ = x;
    cursorY_ = y;
    positionText_.reset();
    Redraw(before, PositionCell());
}

void TTopBar::SetPositionText(const std::string& x, const std::string& y) {
    const QRect before = PositionCell();
    // Both arguments are replaced in one pass, so a "%2" inside x stays as it is.
    positionText_ = QString("(%1,%2)").arg(QString::fromStdString(x), QString::fromStdString(y));
    Redraw(before, PositionCell());
}

void TTopBar::SetZoom(std::uint16_t zoom) {
    const QRect before = ZoomCell();
    zoom_ = zoom;
    Redraw(before, ZoomCell());
}

void TTopBar::SetObjectCount(std::uint16_t count) {
    const QRect before = ObjectCountCell();
    objectCount_ = count;
    Redraw(before, ObjectCountCell());
}

void TTopBar::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setClipRegion(event->region());
    const int w = width(), h = height();

    BarRectangle(p, EdgesRect(0, 0, w, h - 1), Qt::white, LightGray);
    BarLine(p, QPoint(0, h - 2), QPoint(w, h - 2), EdgeShadow);
    BarLine(p, QPoint(w - 1, 0), QPoint(w - 1, h), EdgeShadow);
    BarLine(p, QPoint(0, h - 1), QPoint(w, h - 1), Qt::black);

    p.setFont(BarFont(FontCell));
    p.setPen(Qt::black);
    const auto write = [&](const QRect& cell, int x, int y, const QString& text) {
        p.save();
        // Intersecting keeps the clip to the event's region in force; the restore lifts the cell's
        // clip before the next text.
        p.setClipRect(cell, Qt::IntersectClip);
        BarText(p, x, y, text);
        p.restore();
    };
    const auto centred = [&](int y, const QString& text) {
        const int tw = TextWidth(text);
        write(MessageCell(), w / 2 - tw / 2, y, text);
    };
    // In a narrow bar the cells can overlap and later texts lie on top, so a partial repaint must
    // keep this order too.
    write(ObjectCountCell(), 4, 1, ObjectCountText());
    centred(1, line1_);
    write(PositionCell(), 4, 13, PositionText());
    centred(13, line2_);
    const QString zoom = ZoomText();
    write(ZoomCell(), w - TextWidth(zoom) - 1, 13, zoom);
}

void TTopBar::mouseMoveEvent(QMouseEvent*) {
    if (THintBar* hints = FrameHintBar())
        hints->SetHint(TopBarHint);
}

void TTopBar::mousePressEvent(QMouseEvent* event) {
    // An accepted press is not passed on to the parent widget.
    event->accept();
}

} // namespace tervan
