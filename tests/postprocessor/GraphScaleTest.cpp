/*
 * Checks how a table of x and y values becomes a scale, plot positions and axis lines with labels.
 * Table builds the data, ComputeRanges finds its ranges, and ComputeScale fits them to a client
 * size in pixels, writing into a TGraphScale whose Linear flag, set before the call, chooses
 * linear or log x. That scale then feeds PlotX, PlotY, their inverses ReadoutX and ReadoutY, and
 * ComputeAxes. A margin of 30 pixels on each side is left out of the plot, so pixel 30 is the low
 * end of both axes.
 */
#include "postprocessor/GraphScale.h"
#include "postprocessor/GraphAxes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tervan {
namespace {

// The first value of a row is its x, the others one y per graph. There must be at least one row,
// as the first one sets the graph count: {0, 1, 100, -3} gives 3 graphs.
TGraphData Table(std::vector<std::vector<long double>> rows) {
    TGraphData data;
    for (auto& r : rows)
        data.Rows.emplace_back(std::move(r));
    data.GraphCount = static_cast<std::uint16_t>(data.Rows.front().GraphCount());
    // One bit per graph, the lowest for the first: 3 graphs give (1 << 3) - 1 = 0b111, so they
    // start out visible.
    data.Visible = (1U << data.GraphCount) - 1;
    data.Titles.assign(data.GraphCount + 1u, "t");
    return data;
}

// Relative error of a against the expected b. With b = 0 there is no ratio to take, so the
// absolute size of a counts instead.
long double Rel(long double a, long double b) {
    return b == 0 ? std::fabs(a) : std::fabs(a / b - 1);
}

// Client 460 × 260: 400 × 200 pixels of plot.
TEST(GraphScaleTest, RangesAndScalesForTheCases) {
    struct Case {
        const char* name;
        bool linear;
        std::vector<std::vector<long double>> rows;
        long double xMin, xMax, yMin, yMax;
        TScaleResult result;
    };
    // Log ranges widen to whole powers of ten: 2 to 300 becomes 1 to 1000. An x of 0 or less has
    // no logarithm, so the low end becomes 1E-30, and with no positive x the high end is one
    // decade above it.
    const Case cases[] = {
        {"equal values widen by one", true, {{1, 5}, {3, 5}}, 1, 3, 4, 6, TScaleResult::Computed},
        {"equal x widens by one", true, {{2, 1}, {2, 3}}, 1, 3, 1, 3, TScaleResult::Computed},
        {"range crossing zero", true, {{-2, -1}, {3, 4}}, -2, 3, -1, 4, TScaleResult::Computed},
        {"log 2 to 300", false, {{2, 0}, {300, 1}}, 1, 1000, 0, 1, TScaleResult::Computed},
        {"log from 0",
         false,
         {{0, 0}, {1E-3L, 1}},
         1E-30L,
         1E-3L,
         0,
         1,
         TScaleResult::NonPositiveX},
        {"log of negative x",
         false,
         {{-5, 0}, {50, 1}},
         1E-30L,
         100,
         0,
         1,
         TScaleResult::NonPositiveX},
        {"log with every x <= 0",
         false,
         {{-5, 0}, {0, 1}},
         1E-30L,
         1E-29L,
         0,
         1,
         TScaleResult::NonPositiveX},
        {"log equal powers", false, {{10, 2}, {10, 2}}, 10, 100, 1, 3, TScaleResult::Computed},
        {"tiny",
         true,
         {{1E-15L, 1E-300L}, {2E-15L, 3E-300L}},
         1E-15L,
         2E-15L,
         1E-300L,
         3E-300L,
         TScaleResult::Computed},
        {"huge",
         true,
         {{1E20L, -1E200L}, {3E20L, 1E200L}},
         1E20L,
         3E20L,
         -1E200L,
         1E200L,
         TScaleResult::Computed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TGraphData data = Table(c.rows);
        TGraphScale s;
        s.Linear = c.linear;
        EXPECT_EQ(ComputeScale(data, ComputeRanges(data), s, 460, 260), c.result);
        // The error is relative so that one tolerance suits both the range near 1E-300 and the one
        // near 1E200.
        EXPECT_LE(Rel(s.XMin, c.xMin), 1E-15L);
        EXPECT_LE(Rel(s.XMax, c.xMax), 1E-15L);
        EXPECT_LE(Rel(s.YMin, c.yMin), 1E-15L);
        EXPECT_LE(Rel(s.YMax, c.yMax), 1E-15L);
        // On a log axis the scale counts decades per pixel: 1 to 1000 is 3 decades over 400
        // pixels, 0.0075.
        const long double xSpan =
            c.linear ? c.xMax - c.xMin : std::log10(c.xMax) - std::log10(c.xMin);
        EXPECT_LE(Rel(s.XScale, xSpan / 400), 1E-12L);
        EXPECT_LE(Rel(s.YScale, (c.yMax - c.yMin) / 200), 1E-12L);
    }
}

// The ranges are computed once and reused while Visible changes, so hiding a graph needs no new
// pass over the rows.
TEST(GraphScaleTest, OnlyVisibleGraphsSetTheYRangeAndNoneKeepsTheLast) {
    TGraphData data = Table({{0, 1, 100, -3}, {1, 2, 200, 3}});
    const TGraphRanges ranges = ComputeRanges(data);
    TGraphScale s;
    data.Visible = 0b001;
    ComputeScale(data, ranges, s, 460, 260);
    EXPECT_EQ(s.YMin, 1);
    EXPECT_EQ(s.YMax, 2);
    // Graphs 2 and 3 together: 100 to 200 and -3 to 3 join to -3 to 200.
    data.Visible = 0b110;
    ComputeScale(data, ranges, s, 460, 260);
    EXPECT_EQ(s.YMin, -3);
    EXPECT_EQ(s.YMax, 200);
    data.Visible = 0;
    const TGraphScale before = s;
    // The client size differs on purpose: with no graph visible even the x scale must stay as it
    // was.
    EXPECT_EQ(ComputeScale(data, ranges, s, 800, 600), TScaleResult::Unchanged);
    EXPECT_EQ(s.YMax, before.YMax);
    EXPECT_EQ(s.XScale, before.XScale);
}

// 60 - 2 × 30 leaves 0 pixels to divide by, so both scales take the fixed value 1E30.
TEST(GraphScaleTest, AClientWithoutPlotPixelsGetsTheHugeScale) {
    const TGraphData data = Table({{0, 0}, {1, 1}});
    TGraphScale s;
    ComputeScale(data, ComputeRanges(data), s, 60, 60);
    EXPECT_EQ(s.XScale, 1E30);
    EXPECT_EQ(s.YScale, 1E30);
}

// Pixel 180 on the linear axis is (180 - 30) × 10 / 300 = 5; pixel 230 on the log axis is (230 -
// 30) / 100 = 2 decades above 1, so 100.
TEST(GraphScaleTest, ReadoutInvertsThePlotPosition) {
    struct Case {
        bool linear;
        int px, py;
        long double x, y;
    };
    // x 0..10 (linear) or 1..1000 (log) over 300 pixels, y -1..1 over 200.
    const Case cases[] = {
        {true, 30, 30, 0, -1},        {true, 330, 230, 10, 1},  {true, 180, 130, 5, 0},
        {false, 30, 130, 1, 0},       {false, 130, 130, 10, 0}, {false, 330, 80, 1000, -0.5L},
        {false, 230, 180, 100, 0.5L},
    };
    const TGraphData lin = Table({{0, -1}, {10, 1}});
    const TGraphData log = Table({{1, -1}, {1000, 1}});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.linear << " " << c.px << "," << c.py);
        TGraphScale s;
        s.Linear = c.linear;
        const TGraphData& data = c.linear ? lin : log;
        ComputeScale(data, ComputeRanges(data), s, 360, 260);
        EXPECT_LE(Rel(ReadoutX(s, c.px), c.x), 1E-12L);
        EXPECT_NEAR(static_cast<double>(ReadoutY(s, c.py)), static_cast<double>(c.y), 1E-12);
        if (c.x > 0) {
            EXPECT_NEAR(PlotX(s, c.x), c.px, 1E-9);
        }
        EXPECT_NEAR(PlotY(s, c.y), c.py, 1E-9);
    }
}

std::vector<std::string> LabelTexts(const TAxesLayout& axes) {
    std::vector<std::string> texts;
    for (const auto& l : axes.Labels)
        texts.push_back(l.Text);
    return texts;
}

// One pixel is 10 / 400 = 0.025 in x, so the step of 2 puts ticks 80 pixels apart, starting from
// 30.
TEST(GraphAxesTest, LinearAxesLinesTicksAndLabels) {
    TGraphScale s;
    s.XMin = 0, s.XMax = 10, s.YMin = -1, s.YMax = 1;
    const TAxesLayout axes = ComputeAxes(s, "TIME", 10, 460, 260);
    // The order counts in this comparison: the two axis lines, the tick at the x maximum, the
    // inner x ticks, then the y ticks.
    const std::vector<TAxisLine> lines = {
        {30, 230, 30, 30},  {30, 30, 430, 30},  {430, 25, 430, 35}, {110, 25, 110, 35},
        {190, 25, 190, 35}, {270, 25, 270, 35}, {350, 25, 350, 35}, {25, 230, 35, 230},
        {25, 80, 35, 80},   {25, 130, 35, 130}, {25, 180, 35, 180},
    };
    EXPECT_EQ(axes.Lines, lines);
    // Labels come as maximum, minimum, inner steps and title for x, then minimum, maximum and
    // inner steps for y. The indices below rely on this order.
    EXPECT_EQ(LabelTexts(axes), (std::vector<std::string>{"10", "0", "2", "4", "6", "8", "TIME",
                                                          "-1", "1", "-0.5", "0", "0.5"}));
    // The end labels are aligned inward, so their text stays within the ends of the axis.
    EXPECT_EQ(axes.Labels[0], (TAxisLabel{430, 25, "10", THAlign::Right, TVAlign::Top}));
    EXPECT_EQ(axes.Labels[1], (TAxisLabel{30, 25, "0", THAlign::Left, TVAlign::Top}));
    EXPECT_EQ(axes.Labels[2],
              (TAxisLabel{110, 25, "2", THAlign::Centre, TVAlign::Top, TLabelFont::Normal, true}));
    EXPECT_EQ(axes.Labels[6],
              (TAxisLabel{230, 0, "TIME", THAlign::Centre, TVAlign::Bottom, TLabelFont::Bold}));
    EXPECT_EQ(axes.Labels[7],
              (TAxisLabel{25, 30, "-1", THAlign::Left, TVAlign::Bottom, TLabelFont::Rotated}));
    EXPECT_EQ(axes.Labels[8],
              (TAxisLabel{25, 230, "1", THAlign::Right, TVAlign::Bottom, TLabelFont::Rotated}));
    EXPECT_EQ(axes.Labels[9], (TAxisLabel{25, 80, "-0.5", THAlign::Centre, TVAlign::Bottom,
                                          TLabelFont::Rotated, true}));
}

TEST(GraphAxesTest, LogAxisFrom1To1000HasDecadesAndMinorTicks) {
    const TGraphData data = Table({{2, 0}, {300, 1}});
    TGraphScale s;
    s.Linear = false;
    ComputeScale(data, ComputeRanges(data), s, 360, 260); // 100 pixels a decade
    const TAxesLayout axes = ComputeAxes(s, "FREQ", 10, 360, 260);
    std::vector<int> minor, major;
    // Tick length tells the kinds apart: minor ticks reach 3 pixels to either side of the axis at
    // 30, major ones 5.
    for (const TAxisLine& l : axes.Lines) {
        if (l.X1 == l.X2 && l.Y1 == 27 && l.Y2 == 33)
            minor.push_back(l.X1);
        if (l.X1 == l.X2 && l.Y1 == 25 && l.Y2 == 35)
            major.push_back(l.X1);
    }
    // Minor ticks stand at 2 to 9 times each power: in the first decade 2 lies at 30 + 30 = 60 and
    // 9 at 30 + 95 = 125.
    std::vector<int> expected;
    for (int d = 0; d < 3; ++d)
        for (int m = 2; m <= 9; ++m)
            expected.push_back(30 + d * 100 + static_cast<int>(std::lround(100 * std::log10(m))));
    EXPECT_EQ(minor, expected);
    // The tick at the maximum comes first; the low end at 30 has none, as the y axis line stands
    // there.
    EXPECT_EQ(major, (std::vector<int>{330, 130, 230}));
    EXPECT_EQ(LabelTexts(axes), (std::vector<std::string>{"1000", "1", "10", "100", "FREQ", "0",
                                                          "1", "0.25", "0.5", "0.75"}));
}

// The x of 0 pulls the low end down to 1E-30, which makes 27 decades in 400 pixels, less than 15
// pixels each, and still no label is dropped.
TEST(GraphAxesTest, LogAxisFromTheLowestPowerLabelsEveryDecade) {
    const TGraphData data = Table({{0, 0}, {1E-3L, 1}});
    TGraphScale s;
    s.Linear = false;
    ComputeScale(data, ComputeRanges(data), s, 460, 260);
    const TAxesLayout axes = ComputeAxes(s, "x", 10, 460, 260);
    const std::vector<std::string> texts = LabelTexts(axes);
    EXPECT_EQ(texts[0], "0.001");
    EXPECT_EQ(texts[1], "1.0000000E-30");
    // 10^-29 ... 10^-4 between the ends.
    EXPECT_EQ(texts[2], "1.0000000E-29");
    // The label of 10^-n sits at index 31 - n, so 10^-4 is at 27 and the title follows it.
    EXPECT_EQ(texts[27], "0.0001");
    EXPECT_EQ(texts[28], "x");
}

} // namespace
} // namespace tervan
