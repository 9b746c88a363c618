/*
 * Converts between logical design units and client pixels, and derives scroll ranges, zoom steps
 * and the zoom that fits a drawing. Point conversions compute in 64 bits, round through RoundDiv
 * and clamp only at the end, so extreme scroll positions do not wrap. A zoom of 0 is taken as 100,
 * which keeps the divisions valid.
 */
#include "editor/ViewMapping.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace tervan {

namespace {

std::int16_t Clamp16(std::int64_t v) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

// Half the int range is kept so that the sum of two results still fits an int.
int ClampInt(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min() / 2,
                                                     std::numeric_limits<int>::max() / 2));
}

} // namespace

// Adds half the divisor, then truncates: 5 / 2 gives (10 + 2) / 4 = 3. Negative values are negated
// first, because integer division truncates towards zero; -5 / 2 gives -3.
std::int64_t RoundDiv(std::int64_t a, std::int64_t b) {
    return a >= 0 ? (2 * a + b) / (2 * b) : -((-2 * a + b) / (2 * b));
}

QPoint TViewMapping::ToDevice(TPoint p) const {
    const std::int64_t z = Zoom == 0 ? 100 : Zoom;
    // At zoom 50 with XPos 2000, X = 100 gives 5100 * 50 / 100 - 2000 = 550. Scrolling is
    // subtracted after rounding, so it shifts everything by whole pixels.
    const std::int64_t x = RoundDiv((std::int64_t{p.X} + WorldSize / 2) * z, 100) - XPos;
    const std::int64_t y = RoundDiv((WorldSize / 2 - std::int64_t{p.Y}) * z, 100) - YPos;
    return QPoint(ClampInt(x), ClampInt(y));
}

TPoint TViewMapping::ToLogical(QPoint p) const {
    const std::int64_t z = Zoom == 0 ? 100 : Zoom;
    const std::int64_t x = RoundDiv((std::int64_t{p.x()} + XPos) * 100, z) - WorldSize / 2;
    const std::int64_t y = WorldSize / 2 - RoundDiv((std::int64_t{p.y()} + YPos) * 100, z);
    return {Clamp16(x), Clamp16(y)};
}

QRect TViewMapping::ToDevice(const TRect& r) const {
    const QPoint a = ToDevice(TPoint{r.Left, r.Top});
    const QPoint b = ToDevice(TPoint{r.Right, r.Bottom});
    // This QRect constructor includes both corners, so x from 10 to 20 is 11 pixels wide.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

TRect TViewMapping::ToLogical(const QRect& r) const {
    const TPoint a = ToLogical(r.topLeft());
    const TPoint b = ToLogical(r.bottomRight());
    return {std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y)};
}

int TViewMapping::PickTolerance() const {
    const std::int64_t z = Zoom == 0 ? 100 : Zoom;
    // Zoom 100 gives 2; zoom 500 would round to 0, so the minimum of 1 applies.
    return static_cast<int>(std::max<std::int64_t>(1, RoundDiv(200, z)));
}

std::int32_t DrawingSize(std::uint16_t zoom) {
    return WorldSize * zoom / 100;
}

std::int32_t ScrollRange(std::uint16_t zoom, int clientSize) {
    return std::max<std::int32_t>(0, DrawingSize(zoom) - clientSize);
}

std::uint16_t ZoomInStep(std::uint16_t z) {
    if (z >= 2000)
        return z;
    if (z >= 300)
        return static_cast<std::uint16_t>(z + 50);
    if (z >= 200)
        return static_cast<std::uint16_t>(z + 20);
    if (z >= 100)
        return static_cast<std::uint16_t>(z + 10);
    return static_cast<std::uint16_t>(z + 5);
}

// The limits are inclusive here and belong to the upper band in ZoomInStep, so steps undo each
// other at the band edges: 200 goes in to 220, and 220 comes back to 200.
std::uint16_t ZoomOutStep(std::uint16_t z) {
    if (z <= 5)
        return z;
    if (z <= 100)
        return static_cast<std::uint16_t>(z - 5);
    if (z <= 200)
        return static_cast<std::uint16_t>(z - 10);
    if (z <= 300)
        return static_cast<std::uint16_t>(z - 20);
    return static_cast<std::uint16_t>(z - 50);
}

TZoomAll ComputeZoomAll(const TRect& bounds, std::uint16_t zoom, int clientWidth,
                        int clientHeight) {
    const std::int32_t w = std::abs(std::int32_t{bounds.Right} - bounds.Left);
    const std::int32_t h = std::abs(std::int32_t{bounds.Top} - bounds.Bottom);
    const std::int32_t cx = (std::int32_t{bounds.Left} + bounds.Right) / 2;
    const std::int32_t cy = (std::int32_t{bounds.Top} + bounds.Bottom) / 2;
    std::int32_t z = zoom == 0 ? 100 : zoom;
    // The tighter direction decides: bounds of 2000 by 1000 in a client of 800 by 600 give min(40,
    // 60) = 40. Flat bounds would divide by zero, so they keep the zoom and are only centred.
    if (w != 0 && h != 0)
        z = std::clamp<std::int32_t>(std::min(clientWidth * 100 / w, clientHeight * 100 / h),
                                     MinZoom, MaxZoom);
    // Puts the centre of the bounds mid-client: centre 0 at zoom 40 and width 800 gives 2000 - 400
    // = 1600. The result is not limited to ScrollRange and can be negative.
    const std::int32_t xPos = (WorldSize / 2 + cx) * z / 100 - clientWidth / 2;
    const std::int32_t yPos = (WorldSize / 2 - cy) * z / 100 - clientHeight / 2;
    return {static_cast<std::uint16_t>(z), xPos, yPos};
}

} // namespace tervan
