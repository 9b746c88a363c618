#pragma once

#include <string>

namespace tervan {

// Appends v exactly as printf's "%.15Lg" writes it in the C locale, about
// twenty times faster: the value is scaled by a power of ten to a 15-digit
// integer in long double arithmetic, whose error stays far below the distance
// to a rounding boundary except for values within 0.001 of a half unit of the
// 15th digit; those are scaled again in quadruple precision, and the few that
// even this cannot decide go through printf. So do zero, infinities, NaN and
// magnitudes beyond the table of powers.
void AppendFifteenDigits(std::string& out, long double v);

} // namespace tervan
