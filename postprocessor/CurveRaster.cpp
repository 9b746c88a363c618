#include "postprocessor/CurveRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tervan {

namespace {

// floor(n / d) for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) {
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

void Plot(TPixelBuffer& b, std::int64_t x, std::int64_t y, std::uint32_t colour, int pen) {
    if (pen == 1) {
        if (x >= 0 && y >= 0 && x < b.Width && y < b.Height)
            b.Bits[static_cast<std::size_t>(y) * b.Stride + static_cast<std::size_t>(x)] = colour;
        return;
    }
    for (std::int64_t py = std::max<std::int64_t>(y, 0);
         py < std::min<std::int64_t>(y + pen, b.Height); ++py) {
        std::uint32_t* row = b.Bits + static_cast<std::size_t>(py) * b.Stride;
        for (std::int64_t px = std::max<std::int64_t>(x, 0);
             px < std::min<std::int64_t>(x + pen, b.Width); ++px)
            row[px] = colour;
    }
}

// A point relative to the buffer's top left pixel, wide enough for any
// point minus any origin.
struct TPoint {
    std::int64_t X = 0, Y = 0;
};

bool Inside(const TPixelBuffer& b, TPoint p) {
    return p.X >= 0 && p.Y >= 0 && p.X < b.Width && p.Y < b.Height;
}

// The steps a (a0 <= a < a1 when rising, a1 < a <= a0 when falling) of a
// line along its major axis whose minor coordinate may lie in [lo, hi]; the
// rest is outside the buffer.
void Line(TPixelBuffer& b, TPoint from, TPoint to, std::uint32_t colour, int pen) {
    const std::int64_t dx = to.X - from.X;
    const std::int64_t dy = to.Y - from.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t a0 = xMajor ? from.X : from.Y;
    const std::int64_t b0 = xMajor ? from.Y : from.X;
    const std::int64_t da = xMajor ? dx : dy;
    const std::int64_t db = xMajor ? dy : dx;
    const std::int64_t step = da > 0 ? 1 : -1;
    const std::int64_t span = std::llabs(da);
    if (pen == 1 && Inside(b, from) && Inside(b, to)) {
        if (dx == 0) {
            // Vertical, most lines of a dense curve: a column of pixels.
            const auto stride = static_cast<std::ptrdiff_t>(b.Stride);
            std::uint32_t* pixel = b.Bits + static_cast<std::size_t>(from.Y) * b.Stride +
                                   static_cast<std::size_t>(from.X);
            const std::ptrdiff_t down = dy > 0 ? stride : -stride;
            for (std::int64_t i = 0; i < span; ++i, pixel += down)
                *pixel = colour;
            return;
        }
        // Both ends in the buffer, so every step is: no clipping, and the
        // minor coordinate starts at b0 with the remainder span, as below.
        const std::int64_t den = 2 * span;
        std::int64_t r = span;
        const std::ptrdiff_t majorStep =
            xMajor ? step : step * static_cast<std::ptrdiff_t>(b.Stride);
        const std::ptrdiff_t minorStep = xMajor ? static_cast<std::ptrdiff_t>(b.Stride) : 1;
        std::uint32_t* pixel =
            b.Bits + static_cast<std::size_t>(from.Y) * b.Stride + static_cast<std::size_t>(from.X);
        for (std::int64_t i = 0; i < span; ++i) {
            *pixel = colour;
            pixel += majorStep;
            r += 2 * db;
            if (r >= den) {
                r -= den;
                pixel += minorStep;
            } else if (r < 0) {
                r += den;
                pixel -= minorStep;
            }
        }
        return;
    }
    // The buffer's range along both axes, widened by the pen.
    const std::int64_t aLo = -pen, aHi = (xMajor ? b.Width : b.Height);
    const std::int64_t bLo = -pen, bHi = (xMajor ? b.Height : b.Width);
    // Steps i = 0 .. span - 1 from a0; clip i to the part inside in a.
    std::int64_t iFirst = 0, iLast = span - 1;
    if (step > 0) {
        iFirst = std::max(iFirst, aLo - a0);
        iLast = std::min(iLast, aHi - a0);
    } else {
        iFirst = std::max(iFirst, a0 - aHi);
        iLast = std::min(iLast, a0 - aLo);
    }
    // And to the part inside in b: b(i) = b0 + round(i * db / span) is
    // monotonic in i, so the inside is one interval; found approximately,
    // then widened, as the exact test per step decides.
    if (db != 0 && iFirst <= iLast) {
        const double slope = static_cast<double>(db) / static_cast<double>(span);
        double t1 = (static_cast<double>(bLo - b0)) / slope;
        double t2 = (static_cast<double>(bHi - b0)) / slope;
        if (t1 > t2)
            std::swap(t1, t2);
        t1 = std::clamp(t1, -1E18, 1E18);
        t2 = std::clamp(t2, -1E18, 1E18);
        iFirst = std::max<std::int64_t>(iFirst, static_cast<std::int64_t>(std::floor(t1)) - 2);
        iLast = std::min<std::int64_t>(iLast, static_cast<std::int64_t>(std::ceil(t2)) + 2);
    } else if (db == 0 && (b0 < bLo || b0 >= bHi)) {
        return;
    }
    if (iFirst > iLast)
        return;
    // The minor coordinate b0 + floor((2 i db + span) / (2 span)), exact,
    // kept as quotient and remainder from step to step: |db| <= span, so
    // each step moves it by at most one.
    const std::int64_t den = 2 * span;
    std::int64_t q = FloorDiv(2 * iFirst * db + span, den);
    std::int64_t r = 2 * iFirst * db + span - q * den;
    std::int64_t major = a0 + step * iFirst;
    for (std::int64_t i = iFirst; i <= iLast; ++i) {
        if (xMajor)
            Plot(b, major, b0 + q, colour, pen);
        else
            Plot(b, b0 + q, major, colour, pen);
        major += step;
        r += 2 * db;
        if (r >= den) {
            r -= den;
            ++q;
        } else if (r < 0) {
            r += den;
            --q;
        }
    }
}

// The pixels (x, top) to (x, bottom), both included, each a pen square.
void Span(TPixelBuffer& b, std::int64_t x, std::int64_t top, std::int64_t bottom,
          std::uint32_t colour, int pen) {
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(x + pen, b.Width);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(bottom + pen, b.Height);
    if (x0 >= x1)
        return;
    std::uint32_t* row =
        b.Bits + static_cast<std::size_t>(std::max<std::int64_t>(y0, 0)) * b.Stride;
    for (std::int64_t y = y0; y < y1; ++y, row += b.Stride) {
        if (pen == 1)
            row[x0] = colour;
        else
            std::fill(row + x0, row + x1, colour);
    }
}

} // namespace

void DrawCurve(TPixelBuffer& buffer, std::span<const TDevicePoint> points, std::uint32_t colour,
               int pen, TDevicePoint origin) {
    if (points.empty() || buffer.Bits == nullptr)
        return;
    pen = std::max(pen, 1);
    const auto at = [&](std::size_t i) {
        return TPoint{std::int64_t{points[i].X} - origin.X, std::int64_t{points[i].Y} - origin.Y};
    };
    const std::size_t n = points.size();
    std::size_t i = 0;
    while (i + 1 < n) {
        const TPoint from = at(i), to = at(i + 1);
        if (to.X != from.X) {
            // A line's pen squares lie within its ends' box widened by the
            // pen to the right and down: most lines of a band drawn apart
            // are left out here.
            if (std::max(from.X, to.X) + pen > 0 && std::min(from.X, to.X) < buffer.Width &&
                std::max(from.Y, to.Y) + pen > 0 && std::min(from.Y, to.Y) < buffer.Height)
                Line(buffer, from, to, colour, pen);
            ++i;
            continue;
        }
        // Consecutive points in one column: their lines, with the last point
        // that the next line or the end draws, cover exactly the column from
        // the lowest to the highest of them. Drawn once, as one span.
        std::int64_t top = from.Y, bottom = from.Y;
        std::size_t j = i;
        for (; j + 1 < n && points[j + 1].X == points[i].X; ++j) {
            top = std::min(top, std::int64_t{points[j + 1].Y} - origin.Y);
            bottom = std::max(bottom, std::int64_t{points[j + 1].Y} - origin.Y);
        }
        Span(buffer, from.X, top, bottom, colour, pen);
        i = j;
    }
    const TPoint last = at(n - 1);
    Plot(buffer, last.X, last.Y, colour, pen);
}

} // namespace tervan
