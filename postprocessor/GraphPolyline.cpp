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

// A device coordinate: rounded half away from zero like lround, inline
// (this is the inner loop of a paint). Non-decreasing in v, as the
// reduction needs.
std::int32_t Round(double v) {
    v = std::clamp(v, -kLimit, kLimit);
    return static_cast<std::int32_t>(v < 0 ? v - 0.5 : v + 0.5);
}

// The device row of a value, in double precision: PlotY's position scaled
// and rounded. It falls as the value rises.
class TDeviceRows {
public:
    TDeviceRows(const TGraphScale& scale, const TDeviceMapping& mapping)
        : yMin_(static_cast<double>(scale.YMin)), yScale_(scale.YScale), ratio_(mapping.Ratio),
          bottom_(ToDevice(mapping.Height * mapping.Ratio)) {}

    std::int32_t operator()(double y) const {
        return bottom_ - Round(((y - yMin_) / yScale_ + kGraphMargin) * ratio_);
    }

private:
    double yMin_, yScale_, ratio_;
    std::int32_t bottom_;
};

// The device column of an x value: PlotX's position scaled and rounded,
// ToDevice(PlotX(scale, x) * ratio). On a linear axis it is computed in
// double precision, which differs from PlotX's long double by far less
// than a pixel; only where the position lies within that difference of a
// half pixel, where the two could round apart, is PlotX asked. The result
// is PlotX's in every case, at a fraction of its cost (16,380 long double
// divisions a paint).
class TDeviceColumns {
public:
    TDeviceColumns(const TGraphScale& scale, const TDeviceMapping& mapping,
                   const std::vector<double>& xs)
        : scale_(scale), ratio_(mapping.Ratio) {
        const double xMin = static_cast<double>(scale.XMin);
        if (!scale.Linear || !(scale.XScale > 0) || !std::isfinite(scale.XScale) ||
            !std::isfinite(xMin) || !(ratio_ > 0) || !std::isfinite(ratio_))
            return;
        double largest = 0;
        for (const double x : xs)
            if (std::isfinite(x))
                largest = std::max(largest, std::fabs(x));
        // The errors of both ways, each a few units in the last place of the
        // operands: the offset's and the quotient's, then the margin's and
        // the ratio's steps on positions below kFastLimit.
        constexpr double unit = 0x1p-53;
        tolerance_ = ratio_ * (largest + 2 * std::fabs(xMin)) / scale.XScale * 16 * unit +
                     kFastLimit * 16 * unit;
        xMin_ = xMin;
        perUnit_ = 1 / scale.XScale;
        fast_ = std::isfinite(tolerance_) && tolerance_ < 1E-3;
    }

    std::int32_t operator()(double x) const {
        if (fast_) {
            const double v = ((x - xMin_) * perUnit_ + kGraphMargin) * ratio_;
            // False for NaN, which PlotX handles as it does.
            if (std::fabs(v) < kFastLimit) {
                // floor without a call into the maths library.
                const auto truncated = static_cast<std::int32_t>(v);
                const std::int32_t below = truncated - (v < truncated ? 1 : 0);
                const double fraction = v - below;
                if (std::fabs(fraction - 0.5) > tolerance_)
                    return below + static_cast<std::int32_t>(fraction > 0.5); // no branch
            }
        }
        return ToDevice(PlotX(scale_, x) * ratio_);
    }

private:
    static constexpr double kFastLimit = 1 << 22;
    const TGraphScale& scale_;
    double ratio_;
    bool fast_ = false;
    double xMin_ = 0, perUnit_ = 0, tolerance_ = 0;
};

// Graph k's values of the drawn rows, one after another.
const double* DrawnValues(const TGraphData& data, std::size_t k, const TPlotColumns& columns,
                          std::vector<double>& gathered) {
    const std::vector<double>& values = data.Columns.Graph(k);
    if (columns.AllRows)
        return values.data();
    gathered.resize(columns.Rows.size());
    for (std::size_t i = 0; i < columns.Rows.size(); ++i)
        gathered[i] = values[columns.Rows[i]];
    return gathered.data();
}

struct TExtremes {
    double Smallest, Largest;
};

// Of a run of at least one value; kept apart so that both stay in registers.
TExtremes Extremes(const double* begin, const double* end) {
    double smallest = *begin, largest = *begin;
    for (const double* p = begin + 1; p != end; ++p) {
        smallest = *p < smallest ? *p : smallest;
        largest = *p > largest ? *p : largest;
    }
    return {smallest, largest};
}

bool HasGraph(const TGraphData& data, std::size_t k) {
    return k >= 1 && k <= data.Columns.Y.size() &&
           data.Columns.Graph(k).size() == data.Columns.RowCount();
}

} // namespace

TPlotColumns ComputeColumns(const TGraphData& data, const TGraphScale& scale,
                            const TDeviceMapping& mapping) {
    TPlotColumns columns;
    const std::vector<double>& xs = data.Columns.X;
    const TDeviceColumns deviceX(scale, mapping, xs);
    columns.X.reserve(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!scale.Linear && !XIsPlotted(scale, xs[i])) { // a linear axis plots every x
            if (columns.AllRows) {
                columns.AllRows = false;
                for (std::size_t j = 0; j < i; ++j)
                    columns.Rows.push_back(static_cast<std::uint32_t>(j));
            }
            continue;
        }
        if (!columns.AllRows)
            columns.Rows.push_back(static_cast<std::uint32_t>(i));
        const std::int32_t x = deviceX(xs[i]);
        if (!columns.X.empty() && columns.X.back() != x) {
            columns.RunEnds.push_back(static_cast<std::uint32_t>(columns.X.size()));
            columns.XIncreasing = columns.XIncreasing && x > columns.X.back();
        }
        columns.X.push_back(x);
    }
    if (!columns.X.empty())
        columns.RunEnds.push_back(static_cast<std::uint32_t>(columns.X.size()));
    return columns;
}

std::vector<TDevicePoint> FullPolyline(const TGraphData& data, std::size_t k,
                                       const TGraphScale& scale, const TPlotColumns& columns,
                                       const TDeviceMapping& mapping) {
    std::vector<TDevicePoint> points;
    if (!HasGraph(data, k))
        return points;
    std::vector<double> gathered;
    const double* values = DrawnValues(data, k, columns, gathered);
    const TDeviceRows deviceY(scale, mapping);
    points.reserve(columns.X.size());
    for (std::size_t i = 0; i < columns.X.size(); ++i)
        points.push_back({columns.X[i], deviceY(values[i])});
    return points;
}

void DecimatedPolyline(const TGraphData& data, std::size_t k, const TGraphScale& scale,
                       const TPlotColumns& columns, const TDeviceMapping& mapping,
                       std::vector<TDevicePoint>& out) {
    out.clear();
    if (!HasGraph(data, k))
        return;
    std::vector<double> gathered;
    const double* values = DrawnValues(data, k, columns, gathered);
    const TDeviceRows deviceY(scale, mapping);
    out.resize(columns.RunEnds.size() * 4);
    TDevicePoint* next = out.data();
    std::size_t start = 0;
    for (const std::uint32_t end : columns.RunEnds) {
        const std::int32_t x = columns.X[start];
        *next++ = {x, deviceY(values[start])};
        if (end - start > 1) {
            const TExtremes e = Extremes(values + start, values + end);
            // Down to the lowest and up to the highest in the order that
            // needs no more than the four points.
            *next++ = {x, deviceY(e.Largest)};
            *next++ = {x, deviceY(e.Smallest)};
            *next++ = {x, deviceY(values[end - 1])};
        }
        start = end;
    }
    out.resize(static_cast<std::size_t>(next - out.data()));
}

} // namespace tervan
