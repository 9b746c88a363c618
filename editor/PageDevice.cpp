/*
 * Draws the model's primitives through a QPainter, turning logical points into page pixels with
 * the print mapping and then into painter pixels with devicePixels_. SetPen and SetBrush store a
 * change and mark it dirty; the drawing methods call Apply before they draw, so the painter gets a
 * new pen or brush at the next primitive. The painter is held by reference and must outlive the
 * device.
 */
#include "editor/PageDevice.h"

#include "editor/AlignedText.h"
#include "editor/PainterArc.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tervan {

// The line width is fixed in millimetres and turned into painter pixels once: at 600 dpi, 0.2 /
// 25.4 * 600 gives about 4.7.
TPageDevice::TPageDevice(QPainter& painter, const TPrintMapping& mapping, double devicePixels,
                         double deviceDpi)
    : painter_(painter), mapping_(mapping), devicePixels_(devicePixels),
      lineWidth_(LineWidthMm / 25.4 * deviceDpi) {
    pen_.setCapStyle(Qt::RoundCap);
    pen_.setJoinStyle(Qt::RoundJoin);
    pen_.setWidthF(lineWidth_);
}

QPointF TPageDevice::Map(TPoint p) const {
    return {mapping_.X(p.X) * devicePixels_, mapping_.Y(p.Y) * devicePixels_};
}

// The mapping turns y over, so which edge ends up on top depends on the sign of the box;
// normalized() keeps width and height from being negative.
QRectF TPageDevice::Map(const TRect& box) const {
    return QRectF(Map(TPoint{box.Left, box.Top}), Map(TPoint{box.Right, box.Bottom})).normalized();
}

void TPageDevice::Apply() {
    if (!dirty_)
        return;
    painter_.setPen(pen_);
    painter_.setBrush(brush_ ? QBrush(*brush_) : QBrush(Qt::NoBrush));
    dirty_ = false;
}

void TPageDevice::SetPen(TColor colour, TPenStyle style, int width) {
    QPen pen = pen_;
    pen.setColor(ToQColor(colour));
    pen.setStyle(style == TPenStyle::Null ? Qt::NoPen : Qt::SolidLine);
    pen.setWidthF(lineWidth_ * std::max(1, width));
    if (pen != pen_) {
        pen_ = pen;
        dirty_ = true;
    }
}

void TPageDevice::SetBrush(std::optional<TColor> colour) {
    std::optional<QColor> brush;
    if (colour)
        brush = ToQColor(*colour);
    if (brush != brush_) {
        brush_ = brush;
        dirty_ = true;
    }
}

void TPageDevice::Line(TPoint a, TPoint b) {
    Apply();
    painter_.drawLine(Map(a), Map(b));
}

void TPageDevice::Polyline(std::span<const TPoint> points) {
    if (points.empty())
        return;
    std::vector<QPointF> device;
    device.reserve(points.size());
    for (TPoint p : points)
        device.push_back(Map(p));
    Apply();
    painter_.drawPolyline(device.data(), static_cast<int>(device.size()));
}

void TPageDevice::Ellipse(const TRect& box) {
    Apply();
    painter_.drawEllipse(Map(box));
}

void TPageDevice::Rectangle(const TRect& box) {
    Apply();
    painter_.drawRect(Map(box));
}

void TPageDevice::Arc(TPoint centre, int radius, TVector32 start, TVector32 end) {
    const QPointF c = Map(centre);
    const double r = mapping_.Length(radius) * devicePixels_;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const TPainterArc arc = TPainterArc::Between(start, end);
    Apply();
    // drawEllipse would fill the circle with the current brush, which drawArc does not, so the
    // brush is taken off the painter directly. Marking the state dirty makes the next Apply put
    // brush_ back.
    if (arc.WholeCircle()) {
        painter_.setBrush(Qt::NoBrush);
        painter_.drawEllipse(box);
        dirty_ = true;
    } else {
        painter_.drawArc(box, arc.From16, arc.Span16);
    }
}

void TPageDevice::Text(TPoint anchor, std::string_view text, int height, THAlign h, TVAlign v) {
    const double pixels = mapping_.Length(height) * devicePixels_;
    if (pixels <= 0 || text.empty())
        return;
    Apply();
    QFont font = painter_.font();
    // setPixelSize needs a whole number above 0, so text that rounds to 0 pixels is drawn at 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    painter_.setFont(font);
    DrawAlignedText(painter_, Map(anchor),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), h, v);
}

} // namespace tervan
