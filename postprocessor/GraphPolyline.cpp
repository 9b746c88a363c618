#include "postprocessor/GraphPolyline.h"

#include <algorithm>
#include <cmath>

namespace tervan {

namespace {

// Far outside any screen, within what the raster engine takes; a line to a
// point beyond keeps its direction on the screen only approximately, which
// matters only for values millions of pixels away.
constexpr double kLimit = 1 << 24;

std::int32_t ToDevice(double v) {
    return static_cast<std::int32_t>(std::lround(std::clamp(v, -kLimit, kLimit)));
}

std::int32_t DeviceY(const TGraphScale& scale, const TDeviceMapping& mapping, long double y) {
    const std::int32_t bottom = ToDevice(mapping.Height * mapping.Ratio);
    return bottom - ToDevice(PlotY(scale, y) * mapping.Ratio);
}

} // namespace

TPlotColumns ComputeColumns(const TGraphData& data, const TGraphScale& scale,
                            const TDeviceMapping& mapping) {
    TPlotColumns columns;
    columns.X.resize(data.Rows.size());
    columns.Plotted.resize(data.Rows.size());
    for (std::size_t i = 0; i < data.Rows.size(); ++i) {
        const long double x = data.Rows[i].X();
        const bool plotted = XIsPlotted(scale, x);
        columns.Plotted[i] = plotted;
        columns.X[i] = plotted ? ToDevice(PlotX(scale, x) * mapping.Ratio) : 0;
    }
    return columns;
}

std::vector<TDevicePoint> FullPolyline(const TGraphData& data, std::size_t k,
                                       const TGraphScale& scale, const TPlotColumns& columns,
                                       const TDeviceMapping& mapping) {
    std::vector<TDevicePoint> points;
    for (std::size_t i = 0; i < data.Rows.size(); ++i)
        if (columns.Plotted[i])
            points.push_back({columns.X[i], DeviceY(scale, mapping, data.Rows[i].Y(k))});
    return points;
}

void DecimatedPolyline(const TGraphData& data, std::size_t k, const TGraphScale& scale,
                       const TPlotColumns& columns, const TDeviceMapping& mapping,
                       std::vector<TDevicePoint>& out) {
    out.clear();
    const std::size_t n = data.Rows.size();
    std::size_t i = 0;
    while (i < n && !columns.Plotted[i])
        ++i;
    while (i < n) {
        // One run: the points from i on that share its column.
        const std::int32_t x = columns.X[i];
        const std::int32_t first = DeviceY(scale, mapping, data.Rows[i].Y(k));
        std::int32_t lowest = first, highest = first, last = first;
        std::size_t count = 1;
        std::size_t j = i + 1;
        for (; j < n; ++j) {
            if (!columns.Plotted[j])
                continue;
            if (columns.X[j] != x)
                break;
            last = DeviceY(scale, mapping, data.Rows[j].Y(k));
            lowest = std::min(lowest, last);
            highest = std::max(highest, last);
            ++count;
        }
        out.push_back({x, first});
        if (count > 1) {
            // Down to the lowest and up to the highest in the order that
            // needs no more than the four points.
            out.push_back({x, lowest});
            out.push_back({x, highest});
            out.push_back({x, last});
        }
        i = j;
    }
}

} // namespace tervan
