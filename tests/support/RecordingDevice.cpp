/*
 * Turns drawing calls into a list that tests can inspect. SetPen and SetBrush only change the
 * current state; each drawing call has Start copy that state into a new Primitive, adds its own
 * geometry and appends it to primitives, which thus keeps the drawing order.
 */
#include "tests/support/RecordingDevice.h"

namespace tervan::test {

void RecordingDevice::SetPen(TColor colour, TPenStyle style, int width) {
    pen_ = colour;
    style_ = style;
    width_ = width;
}

void RecordingDevice::SetBrush(std::optional<TColor> colour) {
    brush_ = colour;
}

// The state is copied by value, so a later SetPen or SetBrush leaves recorded primitives as they
// were.
Primitive RecordingDevice::Start(Primitive::Type type) const {
    Primitive p;
    p.type = type;
    p.pen = pen_;
    p.style = style_;
    p.width = width_;
    p.brush = brush_;
    return p;
}

void RecordingDevice::Line(TPoint a, TPoint b) {
    Primitive p = Start(Primitive::Type::Line);
    p.points = {a, b};
    primitives.push_back(p);
}

void RecordingDevice::Polyline(std::span<const TPoint> points) {
    Primitive p = Start(Primitive::Type::Polyline);
    // A span does not own its points, so they are copied to outlast the call.
    p.points.assign(points.begin(), points.end());
    primitives.push_back(p);
}

void RecordingDevice::Ellipse(const TRect& box) {
    Primitive p = Start(Primitive::Type::Ellipse);
    p.box = box;
    primitives.push_back(p);
}

void RecordingDevice::Rectangle(const TRect& box) {
    Primitive p = Start(Primitive::Type::Rectangle);
    p.box = box;
    primitives.push_back(p);
}

void RecordingDevice::Arc(TPoint centre, int radius, TVector32 start, TVector32 end) {
    Primitive p = Start(Primitive::Type::Arc);
    p.centre = centre;
    p.radius = radius;
    p.start = start;
    p.end = end;
    primitives.push_back(p);
}

std::vector<Primitive> RecordingDevice::Of(Primitive::Type type, std::optional<TColor> pen) const {
    std::vector<Primitive> out;
    for (const Primitive& p : primitives) {
        // Without a pen the type alone decides.
        if (p.type == type && (!pen || p.pen == *pen))
            out.push_back(p);
    }
    return out;
}

} // namespace tervan::test
