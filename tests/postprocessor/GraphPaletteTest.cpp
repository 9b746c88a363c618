#include "postprocessor/GraphPalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace tervan {
namespace {

// Hue and saturation stay when the channels are scaled by one factor: the
// channels keep their ratios.
bool SameHue(TRgb a, TRgb b) {
    const int ca[] = {a.R, a.G, a.B}, cb[] = {b.R, b.G, b.B};
    const int ma = std::max({a.R, a.G, a.B}), mb = std::max({b.R, b.G, b.B});
    if (ma == 0 || mb == 0)
        return ma == mb;
    for (int i = 0; i < 3; ++i)
        if (std::abs(ca[i] * mb - cb[i] * ma) > ma * 2) // within rounding of a channel
            return false;
    return true;
}

TEST(GraphPaletteTest, EveryGraphColourReadsOnWhiteAndDiffersFromTheOthers) {
    const auto& palette = GraphPalette();
    for (std::size_t k = 1; k < kPaletteSize; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GE(ContrastWithWhite(palette[k]), 3.0);
        for (std::size_t j = 1; j < k; ++j)
            EXPECT_NE(palette[j], palette[k]) << j;
    }
    EXPECT_EQ(GraphColour(0), (TRgb{0, 0, 0}));
    EXPECT_EQ(GraphColour(33), (TRgb{0, 0, 0}));
}

TEST(GraphPaletteTest, ClassicEntriesAreKeptOrDarkenedKeepingTheirHue) {
    for (std::size_t k = 1; k < 20; ++k) {
        SCOPED_TRACE(k);
        const TRgb classic = ClassicPaletteEntry(k);
        if (ContrastWithWhite(classic) >= 3.0) {
            EXPECT_EQ(GraphColour(k), classic);
        } else {
            EXPECT_TRUE(SameHue(GraphColour(k), classic));
            EXPECT_GT(ContrastWithWhite(GraphColour(k)), ContrastWithWhite(classic));
        }
    }
    // Light grey, cream, yellow and white are among the darkened.
    for (std::size_t k : {7u, 10u, 15u, 19u})
        EXPECT_NE(GraphColour(k), ClassicPaletteEntry(k)) << k;
}

} // namespace
} // namespace tervan
