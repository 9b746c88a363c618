/*
 * Checks the graph painter pixel by pixel on images in memory, without a window. NoisyTable()
 * supplies repeatable data, ComputeScale() fits its ranges to a picture size, and MakeImage() and
 * Paint() turn both into a picture. Two tests paint the same table in two ways and accept no
 * differing pixel; the others look at the cross-hair and at single pixels of axes and titles.
 * Scale and image have to be made for the same size in device-independent pixels, while the
 * resolution comes in through the image's ratio.
 */
#include "postprocessor/gui/GraphPainter.h"

#include "postprocessor/GraphPalette.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace tervan {
namespace {

// A dense, noisy table: far more points than pixel columns, with jumps.
TGraphData NoisyTable(std::size_t rows, std::uint16_t graphs, unsigned seed) {
    // The x values start at 1 and grow by 0.001, to 17.379 for 16380 rows. They stay above zero,
    // so the same table also fits a logarithmic axis.
    TGraphData data;
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, 1);
    data.GraphCount = graphs;
    // One bit per graph: 3 graphs give (1 << 3) - 1 = 0b111. Shifting a 32-bit value by 32 is
    // undefined in C++, so 32 graphs take the full mask directly.
    data.Visible = graphs >= 32 ? 0xFFFFFFFFU : (1U << graphs) - 1;
    data.Titles.assign(graphs + 1u, "t");
    for (std::size_t i = 0; i < rows; ++i) {
        TRealCollection row;
        row.Add(1 + static_cast<long double>(i) * 1E-3L);
        // Rows 0, 97, 194 and so on get eight times the noise. Such a spike is a single point
        // among many in its pixel column, so a reduction that lost a column's extremes would
        // change the picture.
        for (std::uint16_t k = 1; k <= graphs; ++k)
            row.Add(std::sin(i * 0.01 * k) * 5 + noise(random) * (i % 97 == 0 ? 8 : 1));
        data.Rows.push_back(std::move(row));
    }
    // Runs after the last row has been added, so that the columns cover the complete table.
    data.BuildColumns();
    return data;
}

// Compares device pixels, as QImage counts its width and height in them. Both images must have the
// same size, because the loops follow the first one.
int DifferentPixels(const QImage& a, const QImage& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

TEST(GraphPainterTest, ReducedCurvesSetExactlyThePixelsOfEveryPoint) {
    struct Case {
        bool linear;
        double ratio;
        std::uint16_t graphs;
    };
    // At ratio 1 the 16380 points share 640 columns, about 25 to a column on a linear axis; at
    // ratio 2 there are 1280 columns. The ratio of 1.5 covers positions that do not fall on whole
    // device pixels.
    for (const Case c :
         {Case{true, 1, 1}, Case{false, 1, 3}, Case{true, 2, 2}, Case{true, 1.5, 1}}) {
        SCOPED_TRACE(testing::Message() << c.linear << " " << c.ratio << " " << c.graphs);
        const TGraphData data = NoisyTable(16380, c.graphs, 7);
        TGraphScale scale;
        scale.Linear = c.linear;
        ComputeScale(data, ComputeRanges(data), scale, 640, 400);
        TGraphPainter painter;
        QImage reduced = TGraphPainter::MakeImage(640, 400, c.ratio);
        QImage full = reduced;
        painter.Paint(reduced, data, scale, TCurveDrawing::Decimated);
        painter.Paint(full, data, scale, TCurveDrawing::EveryPoint);
        EXPECT_EQ(DifferentPixels(reduced, full), 0);
        // Two blank pictures would also be equal, so the pixels in the first graph's colour are
        // counted as well.
        const TRgb c1 = GraphColour(1);
        int curve = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                curve += full.pixelColor(x, y) == QColor(c1.R, c1.G, c1.B);
        EXPECT_GT(curve, 1000); // the curve is drawn at all
    }
}

// The picture painted side by side on a pool's threads is the one painted
// on a single thread, zoomed or not, at any pen width.
TEST(GraphPainterTest, PaintedSideBySideAsOnOneThread) {
    struct Case {
        bool linear;
        double ratio;
        bool zoomed;
    };
    // 32 graphs fill the visibility mask completely.
    const TGraphData data = NoisyTable(16380, 32, 9);
    TWorkerPool alone(0), pool(3);
    for (const Case c : {Case{true, 1, false}, Case{false, 1, false}, Case{true, 2, true},
                         Case{true, 3, false}, Case{false, 1.5, true}}) {
        SCOPED_TRACE(testing::Message() << c.linear << " " << c.ratio << " " << c.zoomed);
        TGraphView view;
        if (c.zoomed) {
            // The data runs over x 1 to 17.379 and swings beyond -5 and 5 in y, so this view cuts
            // the curves off on all four sides.
            view.X = TGraphView::Range{2, 9};
            view.Y = TGraphView::Range{-3, 4};
        }
        TGraphScale scale;
        scale.Linear = c.linear;
        ComputeScale(data, ComputeRanges(data), scale, 700, 300, view);
        QImage serial = TGraphPainter::MakeImage(700, 300, c.ratio);
        QImage banded = serial;
        TGraphPainter(alone).Paint(serial, data, scale);
        TGraphPainter(pool).Paint(banded, data, scale);
        EXPECT_EQ(DifferentPixels(serial, banded), 0);
    }
}

TEST(GraphPainterTest, TheCrossHairInvertsAndASecondInversionRestores) {
    const TGraphData data = NoisyTable(200, 2, 3);
    TGraphScale scale;
    ComputeScale(data, ComputeRanges(data), scale, 300, 200);
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage image = TGraphPainter::MakeImage(300, 200, ratio);
        TGraphPainter().Paint(image, data, scale);
        const QImage before = image.copy();
        TGraphPainter::InvertCrossHair(image, QPoint(100, 50));
        // Takes device-independent coordinates and drops the alpha byte, which plays no part in
        // the inversion.
        const auto at = [&](const QImage& i, int x, int y) {
            return i.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)) & 0xFFFFFF;
        };
        // x 5 lies left of the y axis at 30: the horizontal line runs on into the margin, as the
        // vertical one does at y 190.
        EXPECT_EQ(at(image, 5, 50), ~at(before, 5, 50) & 0xFFFFFF);
        EXPECT_EQ(at(image, 100, 190), ~at(before, 100, 190) & 0xFFFFFF);
        EXPECT_EQ(at(image, 100, 50), at(before, 100, 50)); // both lines cross there
        EXPECT_EQ(at(image, 5, 60), at(before, 5, 60));
        TGraphPainter::InvertCrossHair(image, QPoint(100, 50));
        EXPECT_EQ(DifferentPixels(image, before), 0);
    }
}

TEST(GraphPainterTest, AxesAndTextsAreCrispAtTwiceTheResolution) {
    TGraphData data = NoisyTable(50, 1, 1);
    data.Titles = {"TIME", "V(1)"};
    TGraphScale scale;
    ComputeScale(data, ComputeRanges(data), scale, 300, 200);
    QImage one = TGraphPainter::MakeImage(300, 200, 1);
    QImage two = TGraphPainter::MakeImage(300, 200, 2);
    TGraphPainter().Paint(one, data, scale);
    TGraphPainter().Paint(two, data, scale);
    ASSERT_EQ(two.size(), QSize(600, 400));
    // The y axis is one device-independent pixel: two full device columns.
    for (int y = 80; y < 300; y += 37) {
        // x 30 at ratio 2 covers the device columns 60 and 61; a blurred line would also tint 59
        // or 62.
        EXPECT_EQ(two.pixelColor(60, y), Qt::black) << y;
        EXPECT_EQ(two.pixelColor(61, y), Qt::black) << y;
        EXPECT_EQ(two.pixelColor(59, y), Qt::white) << y;
        EXPECT_EQ(two.pixelColor(62, y), Qt::white) << y;
    }
    EXPECT_EQ(one.pixelColor(30, 100), Qt::black);
    // The texts are drawn at the finer resolution: more distinct grey levels
    // of their edges than a doubled low-resolution picture could have.
    const auto inked = [](const QImage& image, QRect area) {
        // QRect::bottom() and right() are the last row and column inside, hence the <=: QRect(100,
        // 185, 100, 15) covers y 185 to 199.
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixelColor(x, y) != Qt::white;
        return n;
    };
    const int low = inked(one, QRect(100, 185, 100, 15));
    const int high = inked(two, QRect(200, 370, 200, 30));
    EXPECT_GT(low, 0);
    EXPECT_GT(high, 2 * low); // the same title, four times the pixels
}

} // namespace
} // namespace tervan
