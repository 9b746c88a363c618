#include "postprocessor/GraphPalette.h"

#include <cmath>

namespace tervan {

namespace {

// The classic default system palette: 8 dark colours and light grey, 4
// reserved colours, dark grey, the 6 bright colours and white.
constexpr std::array<TRgb, 20> kClassic = {{
    {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
    {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
    {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
    {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
}};

// Darkened entries are the classic colour scaled down, which keeps its hue
// and saturation, to a contrast of 4.5:1 with white. The three light greys
// would then coincide; they become three distinct greys instead, darker the
// lighter they were, all apart from dark grey (12).
constexpr std::array<TRgb, kPaletteSize> kPalette = {{
    {0, 0, 0},       // 0 black: the axes
    {128, 0, 0},     // 1 dark red
    {0, 128, 0},     // 2 dark green
    {128, 128, 0},   // 3 olive
    {0, 0, 128},     // 4 dark blue
    {128, 0, 128},   // 5 dark magenta
    {0, 128, 128},   // 6 dark cyan
    {112, 112, 112}, // 7 light grey (192, 192, 192), darkened
    {107, 122, 107}, // 8 money green (192, 220, 192), darkened
    {99, 121, 143},  // 9 sky blue (166, 202, 240), darkened
    {120, 118, 113}, // 10 cream (255, 251, 240), darkened
    {88, 88, 91},    // 11 medium grey (160, 160, 164), darkened
    {128, 128, 128}, // 12 dark grey
    {255, 0, 0},     // 13 red
    {0, 138, 0},     // 14 green (0, 255, 0), darkened
    {122, 122, 0},   // 15 yellow (255, 255, 0), darkened
    {0, 0, 255},     // 16 blue
    {255, 0, 255},   // 17 magenta
    {0, 132, 132},   // 18 cyan (0, 255, 255), darkened
    {64, 64, 64},    // 19 white, darkened
    // 20..32: beyond the classic palette, dark colours unlike the above.
    {128, 64, 0},   // 20 brown
    {0, 64, 128},   // 21 steel blue
    {64, 0, 128},   // 22 indigo
    {128, 0, 64},   // 23 wine
    {0, 96, 48},    // 24 pine
    {96, 48, 96},   // 25 plum
    {64, 64, 0},    // 26 dark olive
    {0, 80, 80},    // 27 dark teal
    {160, 32, 32},  // 28 brick
    {32, 32, 160},  // 29 royal blue
    {32, 112, 32},  // 30 leaf green
    {112, 32, 144}, // 31 purple
    {96, 64, 32},   // 32 umber
}};

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

const std::array<TRgb, kPaletteSize>& GraphPalette() {
    return kPalette;
}

TRgb GraphColour(std::size_t k) {
    return k >= 1 && k < kPaletteSize ? kPalette[k] : kPalette[0];
}

TRgb ClassicPaletteEntry(std::size_t index) {
    return index < kClassic.size() ? kClassic[index] : TRgb{};
}

double ContrastWithWhite(TRgb colour) {
    const double luminance =
        0.2126 * Linear(colour.R) + 0.7152 * Linear(colour.G) + 0.0722 * Linear(colour.B);
    return 1.05 / (luminance + 0.05);
}

} // namespace tervan
