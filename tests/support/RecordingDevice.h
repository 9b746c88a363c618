#pragma once

#include "model/DrawDevice.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tervan::test {

// One primitive drawn, with the pen and brush it was drawn with.
struct Primitive {
    enum class Type { Line, Polyline, Ellipse, Rectangle, Arc };
    Type type = Type::Line;
    TColor pen;
    TPenStyle style = TPenStyle::Solid;
    int width = 0;
    std::optional<TColor> brush;
    std::vector<TPoint> points; // Line: both ends; Polyline: every point
    TRect box;                  // Ellipse, Rectangle
    TPoint centre;              // Arc
    int radius = 0;
    TVector32 start, end;
};

// A drawing device that records every primitive it is given.
class RecordingDevice : public TDrawDevice {
public:
    void SetPen(TColor colour, TPenStyle style, int width) override;
    void SetBrush(std::optional<TColor> colour) override;
    void Line(TPoint a, TPoint b) override;
    void Polyline(std::span<const TPoint> points) override;
    void Ellipse(const TRect& box) override;
    void Rectangle(const TRect& box) override;
    void Arc(TPoint centre, int radius, TVector32 start, TVector32 end) override;

    void Clear() { primitives.clear(); }
    // The primitives of a type, optionally only those drawn with a pen colour.
    std::vector<Primitive> Of(Primitive::Type type, std::optional<TColor> pen = std::nullopt) const;
    std::size_t Count(Primitive::Type type, std::optional<TColor> pen = std::nullopt) const {
        return Of(type, pen).size();
    }

    std::vector<Primitive> primitives;

private:
    Primitive Start(Primitive::Type type) const;

    TColor pen_;
    TPenStyle style_ = TPenStyle::Solid;
    int width_ = 0;
    std::optional<TColor> brush_;
};

} // namespace tervan::test
