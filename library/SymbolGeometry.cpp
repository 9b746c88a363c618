/*
 * Prepares symbol geometry that is stored in 16-bit fields. MakeSymbolArc works out an arc's end
 * offsets, and CentreSymbol sizes a symbol and moves it onto its own centre. Sums run in 32 bits
 * and are checked before they are narrowed. CentreSymbol measures first and writes afterwards, so
 * a refused symbol is never left half shifted.
 */
#include "library/SymbolGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tervan {

namespace {

constexpr std::int32_t kMaxSize = std::numeric_limits<std::int16_t>::max();

// Radius 20 at 30 degrees gives 173 (from 173.2) for the cosine and 100 for the sine. The cast
// relies on MakeSymbolArc having checked the tenfold radius first.
std::int16_t EndOffset(double trig, std::int16_t radius) {
    return static_cast<std::int16_t>(std::lround(trig * radius * 10.0));
}

// The bounding box, in 32 bits so that an arc's circle may reach beyond the
// 16-bit range as long as the box's size still fits.
struct Box {
    std::int32_t minX, minY, maxX, maxY;
    void Add(std::int32_t x, std::int32_t y) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // Both borders count, so 0 to 40 is 41 wide and the largest span that passes is 32766.
    bool Fits() const { return maxX - minX + 1 <= kMaxSize && maxY - minY + 1 <= kMaxSize; }
};

} // namespace

std::optional<TSymbolArc> MakeSymbolArc(std::int16_t centerX, std::int16_t centerY,
                                        std::int16_t radius, std::int16_t startAngle,
                                        std::int16_t endAngle) {
    std::int32_t tenfold = std::int32_t{radius} * 10;
    // Radius 3276 passes with 32760; 3277 would give 32770 and is refused.
    if (tenfold > kMaxSize || tenfold < std::numeric_limits<std::int16_t>::min())
        return std::nullopt;
    constexpr double kDegree = std::numbers::pi / 180.0;
    TSymbolArc arc;
    arc.CenterX = centerX;
    arc.CenterY = centerY;
    arc.Radius = radius;
    arc.StartAngle = startAngle;
    arc.EndAngle = endAngle;
    arc.StartX = EndOffset(std::cos(startAngle * kDegree), radius);
    arc.StartY = EndOffset(std::sin(startAngle * kDegree), radius);
    arc.EndX = EndOffset(std::cos(endAngle * kDegree), radius);
    arc.EndY = EndOffset(std::sin(endAngle * kDegree), radius);
    return arc;
}

std::optional<TSymbolPart> CentreSymbol(TSymbol& symbol) {
    std::optional<Box> box;
    auto add = [&box](std::int32_t x, std::int32_t y) {
        if (box)
            box->Add(x, y);
        else
            box = Box{x, y, x, y};
    };
    if (!symbol.NodePoints.empty())
        add(symbol.NodePoints.front().X, symbol.NodePoints.front().Y);
    for (const TSymbolArc& a : symbol.Arcs) {
        // Two opposite corners cover the circle; Add sorts them, so a negative radius gives the
        // same box.
        add(a.CenterX - a.Radius, a.CenterY - a.Radius);
        add(a.CenterX + a.Radius, a.CenterY + a.Radius);
        if (!box->Fits())
            return TSymbolPart::Arc;
    }
    for (const TSymbolLine& l : symbol.Lines) {
        add(l.X1, l.Y1);
        add(l.X2, l.Y2);
        if (!box->Fits())
            return TSymbolPart::Line;
    }
    for (const TPoint& p : symbol.NodePoints) {
        add(p.X, p.Y);
        if (!box->Fits())
            return TSymbolPart::Pin;
    }
    if (!box) {
        symbol.Width = 0;
        symbol.Height = 0;
        return std::nullopt;
    }

    const std::int32_t width = box->maxX - box->minX + 1;
    const std::int32_t height = box->maxY - box->minY + 1;
    // Width 41 starting at 0 gives centre 20 and coordinates -20 to 20; an even width of 10 gives
    // 5, hence -5 to 4.
    const std::int32_t cx = box->minX + width / 2;
    const std::int32_t cy = box->minY + height / 2;
    // A box that fits keeps the results within 16383 either way, so narrowing loses nothing. An
    // arc's centre lies inside its circle and therefore inside the box.
    auto shift = [](std::int16_t& v, std::int32_t by) { v = static_cast<std::int16_t>(v - by); };
    symbol.Width = static_cast<std::int16_t>(width);
    symbol.Height = static_cast<std::int16_t>(height);
    for (TSymbolArc& a : symbol.Arcs) {
        shift(a.CenterX, cx);
        shift(a.CenterY, cy);
    }
    for (TSymbolLine& l : symbol.Lines) {
        shift(l.X1, cx);
        shift(l.Y1, cy);
        shift(l.X2, cx);
        shift(l.Y2, cy);
    }
    for (TPoint& p : symbol.NodePoints) {
        shift(p.X, cx);
        shift(p.Y, cy);
    }
    return std::nullopt;
}

} // namespace tervan
