#pragma once

#include "model/SchematicObject.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tervan {

struct TColor {
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clMagenta{255, 0, 255};

enum class TPenStyle : std::uint8_t { Solid, Null };

// Where a text is drawn relative to its anchor point.
enum class THAlign : std::uint8_t { Left, Centre, Right };
enum class TVAlign : std::uint8_t { Top, Middle, Bottom };

// A 32-bit offset: the radial vectors of arcs are ten times the symbol units
// and may leave the 16-bit range once rotated.
struct TVector32 {
    std::int32_t X = 0, Y = 0;
    friend bool operator==(const TVector32&, const TVector32&) = default;
};

// What the schematic objects draw through, in logical units of the design
// (y pointing up). The editor implements it on its view; headless code passes
// the null device. A width of 0 is the thinnest pen.
class TDrawDevice {
public:
    virtual ~TDrawDevice() = default;
    virtual void SetPen(TColor colour, TPenStyle style = TPenStyle::Solid, int width = 0) = 0;
    // None is the hollow brush.
    virtual void SetBrush(std::optional<TColor> colour) = 0;
    virtual void Line(TPoint a, TPoint b) = 0;
    virtual void Polyline(std::span<const TPoint> points) = 0;
    // The ellipse inscribed in the box; the box's corners may come in any order.
    virtual void Ellipse(const TRect& box) = 0;
    virtual void Rectangle(const TRect& box) = 0;
    // The arc of the circle (centre, radius) running counter-clockwise from
    // the direction of start to the direction of end.
    virtual void Arc(TPoint centre, int radius, TVector32 start, TVector32 end) = 0;
    // One line of text, height logical units tall, in the pen's colour, at
    // the anchor as aligned. A device without text (a recording of the
    // geometry) draws nothing.
    virtual void Text(TPoint anchor, std::string_view text, int height, THAlign h, TVAlign v) {
        (void)anchor, (void)text, (void)height, (void)h, (void)v;
    }
    // A device that draws nothing: objects skip their drawing work.
    virtual bool IsNull() const { return false; }
};

// Draws nothing.
class TNullDevice final : public TDrawDevice {
public:
    bool IsNull() const override { return true; }
    void SetPen(TColor, TPenStyle, int) override {}
    void SetBrush(std::optional<TColor>) override {}
    void Line(TPoint, TPoint) override {}
    void Polyline(std::span<const TPoint>) override {}
    void Ellipse(const TRect&) override {}
    void Rectangle(const TRect&) override {}
    void Arc(TPoint, int, TVector32, TVector32) override {}
};

TDrawDevice& NullDevice();

// The pen colour of wires, components, grounds, meters and subcircuits.
TColor StateColour(TObjectState state);

} // namespace tervan
