#include "postprocessor/CurveRaster.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace tervan
