#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tervan {

// A colour as red, green and blue bytes.
struct TRgb {
    std::uint8_t R = 0, G = 0, B = 0;
    friend bool operator==(TRgb, TRgb) = default;
};

// The colours of the graphs: graph k (1..32) is drawn in entry k, by the
// curves, the swatches of the graph selection and anything else that shows a
// graph's colour. Entries 0..19 follow the classic 20-colour default system
// palette; entry 0 (black) is the axes' colour and belongs to no graph.
// Entries that read badly on the white background (contrast below 3:1) are
// darkened keeping their hue; entries 20..32 are further dark colours.
inline constexpr std::size_t kPaletteSize = 33;
const std::array<TRgb, kPaletteSize>& GraphPalette();

// The colour of graph k; black for a k outside 1..32.
TRgb GraphColour(std::size_t k);

// The classic palette entry a graph colour was taken from (entries 0..19).
TRgb ClassicPaletteEntry(std::size_t index);

// The contrast ratio of a colour against white, from 1 (white) to 21 (black),
// by the relative luminance of sRGB.
double ContrastWithWhite(TRgb colour);

} // namespace tervan
