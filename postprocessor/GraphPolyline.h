#pragma once

#include "postprocessor/GraphData.h"
#include "postprocessor/GraphScale.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tervan {

// A point of a curve in device pixels: x to the right, y downwards from the
// top left corner of the client area.
struct TDevicePoint {
    std::int32_t X = 0, Y = 0;
    friend bool operator==(TDevicePoint, TDevicePoint) = default;
};

// How plot positions become device pixels: the client's height in
// device-independent pixels and the device pixel ratio. A position is scaled
// by the ratio and then rounded, so a high-resolution screen gets its own
// finer points; at ratio 1 it is the classic rounding of the plot position.
struct TDeviceMapping {
    int Height = 0;
    double Ratio = 1;
};

// The rows a paint draws, their x pixels (the x column is shared by all
// graphs) and where each run of consecutive drawn rows in one pixel column
// ends. Computed once per paint, it saves a logarithm per point and graph.
// A logarithmic axis leaves out rows whose x is not on it; otherwise every
// row is drawn and Rows stays empty.
struct TPlotColumns {
    bool AllRows = true;
    bool XIncreasing = true;            // no x pixel below the one before
    std::vector<std::uint32_t> Rows;    // the drawn rows when not AllRows
    std::vector<std::int32_t> X;        // by drawn row
    std::vector<std::uint32_t> RunEnds; // one past each run's last drawn row
};
TPlotColumns ComputeColumns(const TGraphData& data, const TGraphScale& scale,
                            const TDeviceMapping& mapping);

// The curve of graph k: one point per drawn row, in row order.
std::vector<TDevicePoint> FullPolyline(const TGraphData& data, std::size_t k,
                                       const TGraphScale& scale, const TPlotColumns& columns,
                                       const TDeviceMapping& mapping);

// The same curve with each run of consecutive points in one pixel column
// reduced to its first, lowest, highest and last point. Drawn with a pen one
// pixel wide, it sets exactly the pixels of the full curve: within a column
// the full curve covers every row between its lowest and highest point, and
// the lines between columns are the same. A dense curve keeps at most four
// points per column. The pixel of a value falls as the value rises, so the
// lowest and highest points are those of the largest and smallest value of
// the run, and only those four values are converted.
void DecimatedPolyline(const TGraphData& data, std::size_t k, const TGraphScale& scale,
                       const TPlotColumns& columns, const TDeviceMapping& mapping,
                       std::vector<TDevicePoint>& out);

} // namespace tervan
