#include "postprocessor/CurveBands.h"

#include <algorithm>

namespace tervan {

namespace {

// Narrower bands would cost more in lines drawn twice (into both bands
// that they cross) than they save.
constexpr int kMinBandWidth = 64;
// Band edges on multiples of a cache line's pixels, so that no two threads
// write into one line (where the rows start on a line, as an image's do).
constexpr int kBandAlign = 16;

// The points of a curve whose lines may reach into the columns [left,
// right), of points whose x never falls: from the last point whose pen
// square ends left of the band up to the first point right of it.
std::span<const TDevicePoint> PartIn(std::span<const TDevicePoint> points, std::int64_t left,
                                     std::int64_t right, int pen) {
    const auto begin = std::partition_point(points.begin(), points.end(), [&](TDevicePoint p) {
        return std::int64_t{p.X} + pen <= left;
    });
    const auto end =
        std::partition_point(begin, points.end(), [&](TDevicePoint p) { return p.X < right; });
    const auto first = begin == points.begin() ? begin : begin - 1;
    const auto last = end == points.end() ? end : end + 1;
    return {first, last};
}

} // namespace

void DrawCurves(TPixelBuffer& buffer, std::span<const TCurve> curves, int pen, TWorkerPool& pool,
                std::size_t bands) {
    if (buffer.Bits == nullptr || buffer.Width <= 0 || buffer.Height <= 0)
        return;
    if (bands == 0)
        bands = std::min<std::size_t>(2 * pool.Lanes(),
                                      static_cast<std::size_t>(buffer.Width / kMinBandWidth));
    bands = std::clamp<std::size_t>(bands, 1, static_cast<std::size_t>(buffer.Width));
    if (bands == 1 || pool.Lanes() == 1) {
        for (const TCurve& curve : curves)
            DrawCurve(buffer, curve.Points, curve.Colour, pen);
        return;
    }
    // The band edges: equal widths, rounded to whole cache lines where the
    // bands are wide enough.
    const int width = buffer.Width;
    const auto edge = [&](std::size_t band) {
        const int x =
            static_cast<int>(static_cast<std::int64_t>(width) * static_cast<std::int64_t>(band) /
                             static_cast<std::int64_t>(bands));
        if (band == bands || width / static_cast<int>(bands) < 2 * kBandAlign)
            return x;
        return x / kBandAlign * kBandAlign;
    };
    pool.Run(bands, [&](std::size_t band) {
        const int left = edge(band), right = edge(band + 1);
        if (left >= right)
            return;
        TPixelBuffer part = buffer;
        part.Bits += left;
        part.Width = right - left;
        for (const TCurve& curve : curves) {
            const std::span<const TDevicePoint> points =
                curve.XIncreasing ? PartIn(curve.Points, left, right, pen) : curve.Points;
            DrawCurve(part, points, curve.Colour, pen, {left, 0});
        }
    });
}

} // namespace tervan
