#include "postprocessor/CurveRaster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace tervan {
namespace {

// A 6 × 4 buffer drawn as text: '#' for a set pixel.
std::string Draw(const std::vector<TDevicePoint>& points, int pen = 1) {
    std::vector<std::uint32_t> bits(6 * 4, 0);
    TPixelBuffer buffer{bits.data(), 6, 4, 6};
    DrawCurve(buffer, points, 1, pen);
    std::string text;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x)
            text += bits[static_cast<std::size_t>(y * 6 + x)] ? '#' : '.';
        text += '\n';
    }
    return text;
}

TEST(CurveRasterTest, LinesLeaveOutTheirEndAndTheCurveEndsOnItsLastPoint) {
    EXPECT_EQ(Draw({{0, 0}, {5, 3}}), "#.....\n.##...\n...##.\n.....#\n");
    EXPECT_EQ(Draw({{1, 3}, {1, 0}, {4, 0}}), ".####.\n.#....\n.#....\n.#....\n");
    EXPECT_EQ(Draw({{2, 1}}), "......\n..#...\n......\n......\n");
    EXPECT_EQ(Draw({{0, 0}, {2, 0}}, 2), "####..\n####..\n......\n......\n");
}

TEST(CurveRasterTest, PointsFarOutsideDrawOnlyWhatLiesInside) {
    EXPECT_EQ(Draw({{-16000000, 2}, {16000000, 2}}), "......\n......\n######\n......\n");
    EXPECT_EQ(Draw({{-16000000, -16000000}, {16000000, 16000000}}),
              "#.....\n.#....\n..#...\n...#..\n");
    EXPECT_EQ(Draw({{-100, -50}, {100, -60}}), "......\n......\n......\n......\n");
}

// The classic line by its definition, pixel by pixel: along the longer axis
// every step from a up to b without b, the other coordinate the exact value
// rounded half up; each pixel a pen square, clipped to w × h.
void ReferenceLine(std::vector<std::uint32_t>& bits, int w, int h, TDevicePoint a, TDevicePoint b,
                   int pen, bool withEnd) {
    const auto plot = [&](long x, long y) {
        for (long py = y; py < y + pen; ++py)
            for (long px = x; px < x + pen; ++px)
                if (px >= 0 && py >= 0 && px < w && py < h)
                    bits[static_cast<std::size_t>(py * w + px)] = 7;
    };
    const long dx = b.X - a.X, dy = b.Y - a.Y;
    const bool xMajor = std::labs(dx) >= std::labs(dy);
    const long span = std::labs(xMajor ? dx : dy);
    for (long i = 0; i < span; ++i) {
        const long major = (xMajor ? dx : dy) > 0 ? i : -i;
        const long num = 2 * i * (xMajor ? dy : dx) + span;
        const long minor = num >= 0 ? num / (2 * span) : -((-num + 2 * span - 1) / (2 * span));
        if (xMajor)
            plot(a.X + major, a.Y + minor);
        else
            plot(a.X + minor, a.Y + major);
    }
    if (withEnd)
        plot(b.X, b.Y);
}

// However the drawing goes inside (points in one column as one span, lines
// with both ends inside without clipping), a curve sets exactly the pixels
// of its lines and its last point.
TEST(CurveRasterTest, ACurveSetsThePixelsOfItsLinesAndItsLastPoint) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> column(-5, 45), row(-8, 38), repeat(0, 3);
    for (const int pen : {1, 2}) {
        std::vector<TDevicePoint> points;
        for (int i = 0; i < 400; ++i) {
            const int x = column(random);
            for (int r = repeat(random); r >= 0; --r)
                points.push_back({x, row(random)});
        }
        std::vector<std::uint32_t> curve(40 * 30, 0), reference(40 * 30, 0);
        TPixelBuffer buffer{curve.data(), 40, 30, 40};
        DrawCurve(buffer, points, 7, pen);
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            ReferenceLine(reference, 40, 30, points[i], points[i + 1], pen, i + 2 == points.size());
        EXPECT_EQ(curve, reference) << pen;
    }
}

} // namespace
} // namespace tervan
