/*
 * Turns drawing calls in logical units into QPainter calls on the image. A primitive maps its
 * points with the view's mapping, gets the painter from Painter, draws, and reports the covered
 * device area to Touch. At depth 0 it then drops the painter again, while between Begin and End
 * the painter stays open. Pen and brush are members, so they outlast any one painter.
 * TakeDrawnArea hands the gathered area to the caller and starts a new one.
 */
#include "editor/ImageDevice.h"

#include "editor/AlignedText.h"
#include "editor/PainterArc.h"

#include <vector>

namespace tervan {

TImageDevice::~TImageDevice() {
    painter_.reset();
}

void TImageDevice::Begin() {
    ++depth_;
    Painter();
}

void TImageDevice::End() {
    // Nested Begin and End pairs share one painter, which the outermost End closes; an End without
    // a Begin does nothing.
    if (depth_ > 0 && --depth_ == 0)
        painter_.reset();
}

QPainter& TImageDevice::Painter() {
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(&image_);
        painter_->setRenderHint(QPainter::Antialiasing, false);
    }
    // Pen and brush are applied on every call, so a SetPen or SetBrush made while the painter is
    // open takes effect at the next primitive.
    QPen pen(pen_);
    pen.setWidth(std::max(1, penWidth_));
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(penNull_ ? QPen(Qt::NoPen) : pen);
    painter_->setBrush(brush_ ? QBrush(*brush_) : QBrush(Qt::NoBrush));
    return *painter_;
}

void TImageDevice::Touch(const QRect& r) {
    // Leaves room for the pen: width 0 is drawn as 1 and gives a margin of 2 pixels.
    const int margin = std::max(1, penWidth_) + 1;
    drawn_ |= r.normalized().adjusted(-margin, -margin, margin, margin);
}

QRect TImageDevice::TakeDrawnArea() {
    const QRect r = drawn_;
    drawn_ = QRect();
    return r;
}

void TImageDevice::SetPen(TColor colour, TPenStyle style, int width) {
    pen_ = ToQColor(colour);
    penNull_ = style == TPenStyle::Null;
    penWidth_ = width;
}

void TImageDevice::SetBrush(std::optional<TColor> colour) {
    if (colour)
        brush_ = ToQColor(*colour);
    else
        brush_.reset();
}

void TImageDevice::Line(TPoint a, TPoint b) {
    const QPoint da = mapping_.ToDevice(a), db = mapping_.ToDevice(b);
    QPainter& p = Painter();
    p.drawLine(da, db);
    Touch(QRect(da, db));
    if (depth_ == 0)
        painter_.reset();
}

void TImageDevice::Polyline(std::span<const TPoint> points) {
    if (points.empty())
        return;
    std::vector<QPoint> device;
    device.reserve(points.size());
    QRect area;
    for (TPoint p : points) {
        device.push_back(mapping_.ToDevice(p));
        area |= QRect(device.back(), QSize(1, 1));
    }
    Painter().drawPolyline(device.data(), static_cast<int>(device.size()));
    Touch(area);
    if (depth_ == 0)
        painter_.reset();
}

void TImageDevice::Ellipse(const TRect& box) {
    const QRect r = mapping_.ToDevice(box);
    Painter().drawEllipse(r);
    Touch(r);
    if (depth_ == 0)
        painter_.reset();
}

void TImageDevice::Rectangle(const TRect& box) {
    const QRect r = mapping_.ToDevice(box);
    // The outline of drawRect reaches one pixel beyond the given size, so a box of 10 by 10 is
    // passed as 9 by 9 to stay inside r.
    Painter().drawRect(QRect(r.topLeft(), r.size() - QSize(1, 1)));
    Touch(r);
    if (depth_ == 0)
        painter_.reset();
}

void TImageDevice::Arc(TPoint centre, int radius, TVector32 start, TVector32 end) {
    const QPoint c = mapping_.ToDevice(centre);
    // The zoom is a percentage, with 0 counting as 100: radius 30 at zoom 50 gives 15 pixels.
    const std::int64_t z = mapping_.Zoom == 0 ? 100 : mapping_.Zoom;
    const int r = static_cast<int>(RoundDiv(std::int64_t{radius} * z, 100));
    const QRect box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    const TPainterArc arc = TPainterArc::Between(start, end);
    QPainter& p = Painter();
    if (arc.WholeCircle()) {
        // drawEllipse would fill the circle, which drawArc does not; the next Painter call sets
        // the brush again.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(box);
    } else {
        p.drawArc(box, arc.From16, arc.Span16);
    }
    Touch(box);
    if (depth_ == 0)
        painter_.reset();
}

void TImageDevice::Text(TPoint anchor, std::string_view text, int height, THAlign h, TVAlign v) {
    const std::int64_t z = mapping_.Zoom == 0 ? 100 : mapping_.Zoom;
    const int pixels = static_cast<int>(RoundDiv(std::int64_t{height} * z, 100));
    // A height of 8 at zoom 50 is 4 pixels, so nothing is drawn and no area is reported.
    if (pixels < MinTextPixels || text.empty())
        return;
    QPainter& p = Painter();
    QFont font = p.font();
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    const QRectF box =
        DrawAlignedText(p, mapping_.ToDevice(anchor),
                        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), h, v);
    Touch(box.toAlignedRect());
    if (depth_ == 0)
        painter_.reset();
}

} // namespace tervan
