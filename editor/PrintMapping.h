#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <optional>

namespace tervan {

class TDesign;

// How a printout maps logical design units (y up) onto page pixels (y down):
// the top-left corner of the printed area lands on the page's top-left
// corner and one unit is Scale / 100 page pixels.
struct TPrintMapping {
    std::int32_t Scale = 100;
    std::int32_t OriginX = 0; // page pixel of logical x = 0
    std::int32_t OriginY = 0; // page pixel of logical y = 0

    double X(double x) const { return OriginX + x * Scale / 100.0; }
    double Y(double y) const { return OriginY - y * Scale / 100.0; }
    double Length(double units) const { return units * Scale / 100.0; }

    friend bool operator==(const TPrintMapping&, const TPrintMapping&) = default;
};

// The union of the bounds of every object (range AllObjects) or of the
// selected ones (SelectedObjects); top is the largest y. Empty when there is
// nothing in the range.
TRect PrintBounds(const TDesign& design, std::uint16_t range);

// The mapping of the bounds onto a page of the given size in pixels at a
// scale in percent, or fitted to the page when the scale is 0 (at least 1 %).
// Fitting a rectangle without width or height cannot be done: none.
std::optional<TPrintMapping> MapToPage(const TRect& bounds, std::int32_t scale, int pageWidth,
                                       int pageHeight);

} // namespace tervan
