#pragma once

#include <cstdint>

namespace tervan {

// A decimal with fifteen significant digits: digits in [10^14, 10^15), the
// value digits x 10^(exponent - 14).
struct TFifteenDigitDecimal {
    std::uint64_t digits = 0;
    int exponent = 0;
};

// mantissa x 2^binaryExponent (mantissa > 0) rounded to fifteen significant
// digits, to nearest and a tie to even as printf rounds, in exact integer
// arithmetic of up to 17,000 bits. For any finite long double, slowly: it is
// the fallback of the fast formatting, for magnitudes beyond its table and
// values too near a half unit for its precision.
TFifteenDigitDecimal ExactFifteenDigits(std::uint64_t mantissa, int binaryExponent);

} // namespace tervan
