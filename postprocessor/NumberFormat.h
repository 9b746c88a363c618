#pragma once

#include <cstdint>
#include <string>

namespace tervan {

// How the graphs write numbers: axis labels, the cross-hair readout and the
// clipboard copy, with the number width (Digits) learned from the output.

// The scientific form of width digits + 6: a sign character (space or "-"),
// one digit, ".", digits + 6 - 9 further digits (at least 1), "E", the
// exponent's sign and four exponent digits, padded on the left with spaces.
std::string ScientificForm(long double v, std::uint16_t digits);

// A number for display: fixed with trailing zeros removed when the exponent
// is below digits, else the scientific form with the exponent's leading zeros
// removed; no leading spaces. With digits 10: 0.001, 1234.5678,
// 1.0000000E-12, 0.
std::string FormatNumber(long double v, std::uint16_t digits);

// The power of ten at or below v and the power at or above it, built by
// repeated multiplication or division by 10 (the ends of a logarithmic axis).
// Both give 1E-30 for a v that is not positive (the axis never starts lower).
long double FloorPow10(long double v);
long double CeilPow10(long double v);

} // namespace tervan
