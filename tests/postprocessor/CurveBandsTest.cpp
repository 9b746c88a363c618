#include "postprocessor/CurveBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tervan {
namespace {

struct TBandCase {
    std::string Name;
    int Width, Height;
    int Pen;
    // The curves' points: x from XFrom to XTo with Repeat points per column
    // at most (Sorted), or anywhere in that range (not Sorted); y in
    // [YFrom, YTo]; Far puts every fifth point millions of pixels away.
    int XFrom, XTo, YFrom, YTo, Repeat;
    bool Sorted, Far;
    // The buffer as a part of a larger picture at this offset (a zoomed
    // view's plot); 0, 0 for the whole picture.
    int Left = 0, Top = 0;
};

std::vector<std::vector<TDevicePoint>> Curves(const TBandCase& c, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> y(c.YFrom, c.YTo), repeat(1, c.Repeat), x(c.XFrom, c.XTo),
        step(1, 40), far(0, 4);
    std::vector<std::vector<TDevicePoint>> curves(4);
    for (auto& points : curves) {
        if (c.Sorted) {
            for (int px = c.XFrom; px <= c.XTo; px += step(random) <= 30 ? 1 : step(random))
                for (int r = repeat(random); r > 0; --r)
                    points.push_back({px, y(random)});
        } else {
            for (int i = 0; i < 300; ++i)
                points.push_back({x(random), y(random)});
        }
        if (c.Far)
            for (std::size_t i = 0; i < points.size(); i += 5)
                points[i].Y = far(random) < 2 ? -16000000 : 16000000;
    }
    return curves;
}

// The picture with the buffer at its offset, the curves drawn into it with
// the given bands (1: DrawCurve after DrawCurve on this thread).
std::vector<std::uint32_t> Picture(const TBandCase& c,
                                   const std::vector<std::vector<TDevicePoint>>& points,
                                   bool sorted, std::size_t bands, TWorkerPool& pool) {
    const int stride = c.Left + c.Width + 3;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(stride * (c.Top + c.Height + 2)),
                                    0xFFFFFFFFU);
    TPixelBuffer buffer{bits.data() + c.Top * stride + c.Left, c.Width, c.Height,
                        static_cast<std::size_t>(stride)};
    std::vector<TCurve> curves;
    for (std::size_t i = 0; i < points.size(); ++i)
        curves.push_back({points[i], 0xFF000000U + static_cast<std::uint32_t>(i + 1), sorted});
    DrawCurves(buffer, curves, c.Pen, pool, bands);
    return bits;
}

// Drawn in bands side by side, the picture is the one drawn curve after
// curve into the whole, to the bit: lines that cross band edges, pen
// squares reaching over them from the left, clipping far outside, a part
// of a larger picture, more bands than columns.
TEST(CurveBandsTest, BandsDrawExactlyThePictureOfTheWhole) {
    const TBandCase cases[] = {
        {"dense", 300, 120, 1, -3, 302, -5, 125, 6, true, false},
        {"dense pen 2", 300, 120, 2, -3, 302, -5, 125, 6, true, false},
        {"dense pen 3", 300, 120, 3, -4, 302, -5, 125, 6, true, false},
        {"steep lines over edges", 250, 200, 1, -40, 290, -300, 500, 1, true, false},
        {"steep lines pen 3", 250, 200, 3, -40, 290, -300, 500, 1, true, false},
        {"far outside", 200, 100, 2, -20, 220, -10, 110, 3, true, true},
        {"unordered x", 260, 90, 2, -30, 290, -20, 110, 1, false, false},
        {"unordered far", 260, 90, 1, -30, 290, -20, 110, 1, false, true},
        {"part of a picture", 180, 70, 2, -15, 200, -20, 90, 4, true, false, 9, 6},
        {"narrower than the bands", 3, 40, 2, -3, 5, -2, 42, 3, true, false},
    };
    TWorkerPool pool(3);
    for (const TBandCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto points = Curves(c, 11);
        const auto whole = Picture(c, points, false, 1, pool);
        ASSERT_NE(std::count(whole.begin(), whole.end(), 0xFFFFFFFFU),
                  static_cast<std::ptrdiff_t>(whole.size()));
        for (const std::size_t bands : {2, 3, 8, 0})
            EXPECT_EQ(Picture(c, points, c.Sorted, bands, pool), whole) << bands << " bands";
    }
}

TEST(CurveBandsTest, PoolRunsEveryIndexOnceAndPassesOnAFailure) {
    for (const std::size_t workers : {0, 3}) {
        TWorkerPool pool(workers);
        for (const std::size_t count : {0, 1, 7, 40}) {
            std::vector<std::atomic<int>> calls(count);
            std::thread::id alongside;
            pool.Run(
                count,
                [&](std::size_t i) {
                    ++calls[i];
                    // A nested run is done on the thread that asks.
                    pool.Run(2, [&](std::size_t) {});
                },
                [&] { alongside = std::this_thread::get_id(); });
            for (std::size_t i = 0; i < count; ++i)
                EXPECT_EQ(calls[i], 1) << workers << " workers, " << count << " tasks";
            EXPECT_EQ(alongside, std::this_thread::get_id());
        }
        std::atomic<int> done = 0;
        EXPECT_THROW(pool.Run(6,
                              [&](std::size_t i) {
                                  if (i == 2)
                                      throw std::runtime_error("task");
                                  ++done;
                              }),
                     std::runtime_error);
        EXPECT_EQ(done, 5);
        EXPECT_THROW(
            pool.Run(
                4, [&](std::size_t) { ++done; }, [] { throw std::runtime_error("alongside"); }),
            std::runtime_error);
        EXPECT_EQ(done, 9);
        // And runs on after it.
        pool.Run(3, [&](std::size_t) { ++done; });
        EXPECT_EQ(done, 12);
    }
}

} // namespace
} // namespace tervan
