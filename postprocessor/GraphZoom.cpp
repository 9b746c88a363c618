/*
 * Turns plot positions in pixels into a new view of the table. Each zoom reads the data coordinate
 * under the mouse through ReadoutX or ReadoutY, works out new ends in the axis' own units and
 * tests them before use. When a test fails, the view passed in comes back, so a caller can compare
 * the two to see whether anything changed.
 */
#include "postprocessor/GraphZoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tervan {

namespace {

// A range narrower than this, relative to its size, no longer gets distinct
// numbers on its axis.
constexpr long double kNarrowest = 1E-15L;

// The relative limit refuses 1 to 1 + 1E-16; the absolute one refuses a vanishing distance between
// ends that both lie next to zero. Writing !(lo < hi) refuses equal ends as well as reversed ones.
bool Usable(long double lo, long double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(lo < hi))
        return false;
    const long double size = std::max(std::fabs(lo), std::fabs(hi));
    return hi - lo > size * kNarrowest && hi - lo > std::numeric_limits<long double>::min();
}

// An x range given in the axis' own units (decades when logarithmic).
std::optional<TGraphView::Range> XRange(const TGraphScale& scale, long double lo, long double hi) {
    if (!scale.Linear) {
        if (!Usable(lo, hi))
            return std::nullopt;
        // Going back from decades can underflow lo to zero or overflow hi to infinity, so the ends
        // are tested again as values.
        lo = std::pow(10.0L, lo);
        hi = std::pow(10.0L, hi);
        if (!(lo > 0) || !(hi > lo) || !std::isfinite(hi))
            return std::nullopt;
    }
    if (!Usable(lo, hi))
        return std::nullopt;
    return TGraphView::Range{lo, hi};
}

long double XUnits(const TGraphScale& scale, long double x) {
    return scale.Linear ? x : std::log10(x);
}

} // namespace

TGraphView ZoomToRect(const TGraphView& view, const TGraphScale& scale, int x1, int y1, int x2,
                      int y2) {
    const auto xs = std::minmax(x1, x2);
    const auto ys = std::minmax(y1, y2);
    const auto x = XRange(scale, XUnits(scale, ReadoutX(scale, xs.first)),
                          XUnits(scale, ReadoutX(scale, xs.second)));
    const long double yLo = ReadoutY(scale, ys.first), yHi = ReadoutY(scale, ys.second);
    if (!x || !Usable(yLo, yHi))
        return view;
    TGraphView zoomed;
    zoomed.X = x;
    zoomed.Y = TGraphView::Range{yLo, yHi};
    return zoomed;
}

TGraphView ZoomXAround(const TGraphView& view, const TGraphScale& scale, int px, double factor) {
    const long double centre = XUnits(scale, ReadoutX(scale, px));
    const long double lo = XUnits(scale, scale.XMin), hi = XUnits(scale, scale.XMax);
    // On a linear axis from 0 to 10 with the mouse at 4, factor 0.5 gives 4 - 4 * 0.5 = 2 to 4 + 6
    // * 0.5 = 7.
    const auto x = XRange(scale, centre - (centre - lo) * factor, centre + (hi - centre) * factor);
    if (!x)
        return view;
    TGraphView zoomed = view;
    zoomed.X = x;
    return zoomed;
}

TGraphView ZoomYAround(const TGraphView& view, const TGraphScale& scale, int py, double factor) {
    const long double centre = ReadoutY(scale, py);
    const long double lo = centre - (centre - scale.YMin) * factor;
    const long double hi = centre + (scale.YMax - centre) * factor;
    if (!Usable(lo, hi))
        return view;
    TGraphView zoomed = view;
    zoomed.Y = TGraphView::Range{lo, hi};
    return zoomed;
}

} // namespace tervan
