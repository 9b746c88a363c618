#pragma once

#include "library/ComponentDef.h"

#include <cstdint>
#include <optional>

namespace tervan {

// The kinds of element a symbol is drawn from.
enum class TSymbolPart { Pin, Line, Arc };

// An arc with the offsets of its two end points from the centre, ten times
// the symbol units, rounded to the nearest whole number. None when the tenfold
// radius leaves the 16-bit range.
std::optional<TSymbolArc> MakeSymbolArc(std::int16_t centerX, std::int16_t centerY,
                                        std::int16_t radius, std::int16_t startAngle,
                                        std::int16_t endAngle);

// Sets Width and Height from the bounding box (started at the first pin, then
// widened by every arc's full circle, every line's ends and every pin) and
// makes every coordinate relative to the box's centre. The arcs' end offsets
// are relative already and stay. A box too large for 16-bit sizes leaves the
// symbol as it was and names the kind of element that made it too large. A
// symbol without pins, lines or arcs keeps its size 0 x 0.
std::optional<TSymbolPart> CentreSymbol(TSymbol& symbol);

} // namespace tervan
