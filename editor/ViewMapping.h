#pragma once

#include "platform/Types.h"

#include <QPoint>
#include <QRect>

#include <cstdint>

namespace tervan {

// The drawing area: a square of WorldSize logical units centred on the origin.
inline constexpr std::int32_t WorldSize = 10000;

inline constexpr std::uint16_t MinZoom = 5;
inline constexpr std::uint16_t MaxZoom = 2000;

// The mapping of an editor view between logical design units (y up) and
// device-independent pixels of the client area. It maps in device space, so
// one scroll pixel is one screen pixel at any zoom:
//   device x = (lx + W/2)·Z/100 − XPos,   device y = (W/2 − ly)·Z/100 − YPos,
// with conversions rounding halves away from zero.
struct TViewMapping {
    std::int32_t XPos = 0;
    std::int32_t YPos = 0;
    std::uint16_t Zoom = 100;

    QPoint ToDevice(TPoint p) const;
    // Logical coordinates beyond the 16-bit range are clamped into it.
    TPoint ToLogical(QPoint p) const;
    // The device rectangle spanned by a logical rectangle (either y order),
    // both corners included.
    QRect ToDevice(const TRect& r) const;
    // The logical rectangle of a device rectangle, larger y in Top.
    TRect ToLogical(const QRect& r) const;
    // The logical length of two device pixels: 200 / Z rounded, at least 1.
    int PickTolerance() const;
};

// a / b rounded to the nearest integer, halves away from zero (b > 0).
std::int64_t RoundDiv(std::int64_t a, std::int64_t b);

// The size of the drawing area in pixels at a zoom: W·Z/100.
std::int32_t DrawingSize(std::uint16_t zoom);
// A scroll range: max(0, drawing size − client size).
std::int32_t ScrollRange(std::uint16_t zoom, int clientSize);

// The zoom steps of Zoom In and Zoom Out.
std::uint16_t ZoomInStep(std::uint16_t zoom);
std::uint16_t ZoomOutStep(std::uint16_t zoom);

// Zoom All: the zoom and scroll position that put the bounds of all objects
// in the centre of the client area. An empty or flat bounds rectangle keeps
// the zoom; the zoom is clamped to 5 ... 2000.
struct TZoomAll {
    std::uint16_t Zoom;
    std::int32_t XPos;
    std::int32_t YPos;
};
TZoomAll ComputeZoomAll(const TRect& bounds, std::uint16_t zoom, int clientWidth, int clientHeight);

} // namespace tervan
