#include "postprocessor/GraphPolyline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace tervan {
namespace {

// The column of x as the plot position defines it: PlotX scaled and
// rounded half away from zero, far points held at 2^24.
std::int32_t ExactColumn(const TGraphScale& scale, double x, double ratio) {
    const double v = std::clamp(PlotX(scale, x) * ratio, -16777216.0, 16777216.0);
    return static_cast<std::int32_t>(std::lround(v));
}

// Exactly where PlotX puts x on a half pixel, and the doubles next to it,
// are where a cheaper computation would round the other way.
TEST(GraphPolylineTest, ColumnsAreThoseOfThePlotPositionEvenOnHalfPixels) {
    struct TCase {
        long double XMin;
        double XScale;
        double Ratio;
    };
    const TCase cases[] = {
        {1E-6L, 1.0635735e-05, 1}, // a transient's time axis
        {0, 1E-3, 1.5},            // a fractional device pixel ratio
        {-5, 0.01, 2},             // a zoomed view: points left of the plot
        {1E6L, 1E-7, 1},           // far from zero for its scale: PlotX everywhere
        {-1E300L, 1E299, 1},       // beyond the double range's comfort
    };
    std::mt19937_64 random(7);
    for (const TCase& c : cases) {
        TGraphScale scale;
        scale.Linear = true;
        scale.XMin = c.XMin;
        scale.XScale = c.XScale;
        TGraphData data;
        std::uniform_real_distribution<double> pixel(-300, 2000);
        for (int i = 0; i < 4000; ++i) {
            const double at = std::round(pixel(random)) + 0.5; // a half pixel
            const double x = static_cast<double>(
                c.XMin + static_cast<long double>((at / c.Ratio - kGraphMargin) * c.XScale));
            data.Columns.X.push_back(x);
            data.Columns.X.push_back(std::nextafter(x, HUGE_VAL));
            data.Columns.X.push_back(std::nextafter(x, -HUGE_VAL));
            data.Columns.X.push_back(
                static_cast<double>(c.XMin + static_cast<long double>(pixel(random) * c.XScale)));
        }
        data.Columns.X.push_back(HUGE_VAL);
        data.Columns.X.push_back(-HUGE_VAL);
        data.Columns.X.push_back(1E300);
        const TPlotColumns columns = ComputeColumns(data, scale, {1000, c.Ratio});
        ASSERT_TRUE(columns.AllRows);
        ASSERT_EQ(columns.X.size(), data.Columns.X.size());
        int wrong = 0;
        for (std::size_t i = 0; i < columns.X.size(); ++i)
            if (columns.X[i] != ExactColumn(scale, data.Columns.X[i], c.Ratio) && ++wrong < 5)
                ADD_FAILURE() << "x " << data.Columns.X[i] << " at scale " << c.XScale << ": "
                              << columns.X[i] << " instead of "
                              << ExactColumn(scale, data.Columns.X[i], c.Ratio);
    }
}

} // namespace
} // namespace tervan
