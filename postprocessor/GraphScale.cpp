/*
 * Finds the extremes of a table, derives from them the units each pixel stands for, and converts
 * between values and plot positions. ComputeRanges covers hidden graphs too, so a change of
 * visibility or window size needs only ComputeScale again. ComputeScale reads scale.Linear, which
 * the caller sets beforehand, and fills in the limits and scales that the Plot and Readout
 * functions share. On a logarithmic axis XScale counts decades per pixel.
 */
#include "postprocessor/GraphScale.h"

#include "postprocessor/NumberFormat.h"

#include <algorithm>
#include <cmath>

namespace tervan {

namespace {

// Units per pixel when the margins leave no room: dividing by it puts ordinary values practically
// on the margin and avoids a division by zero.
constexpr double kNoPixels = 1E30;

double Scale(long double span, int pixels) {
    return pixels == 0 ? kNoPixels : static_cast<double>(span / pixels);
}

// A single value such as 5 becomes the range 4 to 6, which centres it and keeps the scale from
// being 0.
void Widen(long double& lo, long double& hi) {
    if (lo == hi) {
        hi += 1;
        lo -= 1;
    }
}

} // namespace

TGraphRanges ComputeRanges(const TGraphData& data) {
    TGraphRanges ranges;
    if (data.Rows.empty())
        return ranges;
    ranges.Empty = false;
    const std::size_t graphs = std::min<std::size_t>(data.GraphCount, TGraphData::kMaxGraphs);
    // Starting from the first row rather than from 0 keeps 0 out of the range of data that never
    // reaches it.
    ranges.XMin = ranges.XMax = data.Rows.front().X();
    for (std::size_t k = 1; k <= graphs; ++k)
        ranges.YMin[k] = ranges.YMax[k] = data.Rows.front().Y(k);
    for (const TGraphRow row : data.Rows) {
        ranges.XMin = std::min(ranges.XMin, row.X());
        ranges.XMax = std::max(ranges.XMax, row.X());
        for (std::size_t k = 1; k <= graphs; ++k) {
            const long double y = row.Y(k);
            ranges.YMin[k] = std::min(ranges.YMin[k], y);
            ranges.YMax[k] = std::max(ranges.YMax[k], y);
        }
    }
    return ranges;
}

TScaleResult ComputeScale(const TGraphData& data, const TGraphRanges& ranges, TGraphScale& scale,
                          int width, int height, const TGraphView& view) {
    const std::size_t graphs = std::min<std::size_t>(data.GraphCount, TGraphData::kMaxGraphs);
    bool anyVisible = false;
    long double yMin = 0, yMax = 0;
    for (std::size_t k = 1; k <= graphs; ++k) {
        if (!data.IsVisible(k))
            continue;
        yMin = anyVisible ? std::min(yMin, ranges.YMin[k]) : ranges.YMin[k];
        yMax = anyVisible ? std::max(yMax, ranges.YMax[k]) : ranges.YMax[k];
        anyVisible = true;
    }
    // Leaves before the first write to scale, so the previous scale stays usable.
    if (ranges.Empty || data.Rows.empty() || !anyVisible)
        return TScaleResult::Unchanged;

    scale.XMin = ranges.XMin;
    scale.XMax = ranges.XMax;
    scale.YMin = yMin;
    scale.YMax = yMax;
    const int xPixels = width - 2 * kGraphMargin;
    const int yPixels = height - 2 * kGraphMargin;
    TScaleResult result = TScaleResult::Computed;
    scale.Clipped = !view.IsAll();
    if (view.Y) {
        scale.YMin = view.Y->Lo;
        scale.YMax = view.Y->Hi;
    }
    // A view's x limits are used as given, without rounding to decades. On a logarithmic axis a
    // view starting at 0 or below has no logarithm and falls through to the full x range, while
    // its y limits still apply.
    if (view.X && (scale.Linear || view.X->Lo > 0)) {
        scale.XMin = view.X->Lo;
        scale.XMax = view.X->Hi;
        Widen(scale.XMin, scale.XMax);
        Widen(scale.YMin, scale.YMax);
        const long double span = scale.Linear ? scale.XMax - scale.XMin
                                              : std::log10(scale.XMax) - std::log10(scale.XMin);
        scale.XScale = Scale(span, xPixels);
    } else if (!scale.Linear) {
        if (scale.XMin <= 0) {
            result = TScaleResult::NonPositiveX;
            scale.XMin = 1E-30L;
        }
        scale.XMin = FloorPow10(scale.XMin);
        // Every x <= 0: no upper power either; the axis takes one decade.
        scale.XMax = CeilPow10(scale.XMax);
        // If both ends come out as 100, the axis runs from 100 to 1000.
        if (scale.XMin >= scale.XMax)
            scale.XMax = scale.XMin * 10;
        Widen(scale.YMin, scale.YMax);
        scale.XScale = Scale(std::log10(scale.XMax) - std::log10(scale.XMin), xPixels);
    } else {
        Widen(scale.XMin, scale.XMax);
        Widen(scale.YMin, scale.YMax);
        scale.XScale = Scale(scale.XMax - scale.XMin, xPixels);
    }
    scale.YScale = Scale(scale.YMax - scale.YMin, yPixels);
    return result;
}

// With XMin 0 and XScale 0.02, x = 5 lies 250 pixels right of the margin.
double PlotX(const TGraphScale& scale, long double x) {
    const long double offset =
        scale.Linear ? x - scale.XMin : std::log10(x) - std::log10(scale.XMin);
    return static_cast<double>(offset / scale.XScale) + kGraphMargin;
}

double PlotY(const TGraphScale& scale, long double y) {
    return static_cast<double>((y - scale.YMin) / scale.YScale) + kGraphMargin;
}

bool XIsPlotted(const TGraphScale& scale, long double x) {
    // In a clipped view, points beyond the limits still count, so lines leading out of it keep
    // their ends; only x <= 0 is dropped on a logarithmic axis.
    return scale.Linear || (x > 0 && (scale.Clipped || (x >= scale.XMin && x <= scale.XMax)));
}

// The inverse of PlotX: the margin's pixel gives XMin, and on a logarithmic axis equal pixel steps
// multiply x by equal factors.
long double ReadoutX(const TGraphScale& scale, int px) {
    const long double units = static_cast<long double>(px - kGraphMargin) * scale.XScale;
    if (scale.Linear)
        return units + scale.XMin;
    return std::pow(10.0L, units + std::log10(scale.XMin));
}

long double ReadoutY(const TGraphScale& scale, int py) {
    return static_cast<long double>(py - kGraphMargin) * scale.YScale + scale.YMin;
}

} // namespace tervan
