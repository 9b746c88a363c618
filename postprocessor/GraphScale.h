#pragma once

#include "postprocessor/GraphData.h"
#include "postprocessor/GraphView.h"

#include <array>
#include <cstdint>

namespace tervan {

// The plot leaves this many pixels on every side for the axes' labels.
inline constexpr int kGraphMargin = 30;

// The smallest and largest value of every column of a table, found once when
// the table is read, so that a paint only combines the visible graphs'.
struct TGraphRanges {
    bool Empty = true;
    long double XMin = 0, XMax = 0;
    std::array<long double, TGraphData::kMaxGraphs + 1> YMin{}, YMax{}; // by graph 1..32
};
TGraphRanges ComputeRanges(const TGraphData& data);

// The axes of a graph window: their ends and how many data units (decades of
// x when logarithmic) one pixel is. Pixel positions are in the plot's own
// coordinates: x from the left edge, y from the bottom edge upwards.
struct TGraphScale {
    bool Linear = true;
    long double XMin = 0, XMax = 0, YMin = 0, YMax = 0;
    double XScale = 0, YScale = 0;
    // A zoomed view: the ends are the view's, rows beyond them are drawn
    // clipped to the plot.
    bool Clipped = false;
};

enum class TScaleResult {
    Unchanged,    // no rows or no visible graph: the last ranges stay
    Computed,     // new ranges and scales
    NonPositiveX, // computed for a logarithmic axis on which some x <= 0
};

// Sets the ranges from the rows and the visible graphs and the scales from
// the client size (width × height pixels). A logarithmic axis runs between
// powers of ten; an empty range is widened by one either way. A zoomed view
// gives the ends of its ranges instead, as they are.
TScaleResult ComputeScale(const TGraphData& data, const TGraphRanges& ranges, TGraphScale& scale,
                          int width, int height, const TGraphView& view = {});

// The plot position of a value, not yet rounded; logarithmic x needs x > 0.
double PlotX(const TGraphScale& scale, long double x);
double PlotY(const TGraphScale& scale, long double y);

// Whether a row's x is drawn on the axis: always on a linear axis, within
// [XMin, XMax] on a logarithmic one (above zero when zoomed).
bool XIsPlotted(const TGraphScale& scale, long double x);

// The data coordinates under a plot position (the cross-hair readout).
long double ReadoutX(const TGraphScale& scale, int px);
long double ReadoutY(const TGraphScale& scale, int py);

} // namespace tervan
