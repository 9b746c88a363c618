#pragma once

#include <cstdint>

namespace tervan {

// A point of the design plane or of a symbol: two signed 16-bit coordinates.
struct TPoint {
    std::int16_t X = 0;
    std::int16_t Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A rectangle of four signed 16-bit fields. Rectangles built by the schematic
// objects put the larger y in Top; readers normalise first. All four zero is
// the empty rectangle.
struct TRect {
    std::int16_t Left = 0;
    std::int16_t Top = 0;
    std::int16_t Right = 0;
    std::int16_t Bottom = 0;
    friend bool operator==(const TRect&, const TRect&) = default;
    bool IsEmpty() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
};

} // namespace tervan
