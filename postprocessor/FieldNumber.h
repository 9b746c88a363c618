#pragma once

#include "postprocessor/DecimalQuotient.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace tervan {

// Converts one field of a data line: an optional sign, digits with an optional
// decimal point (at least one digit in all), an optional exponent "E" or "e"
// with an optional sign and at least one digit; the whole field must be used.
// Not locale-dependent. A value beyond the range of long double does not
// convert; one too small for it becomes 0.
bool ConvertField(std::string_view field, long double& value);

// The number at the start of a text, read as far as it goes: whether there is
// one, how many characters it takes and where its exponent letter stands
// (npos when it has none); FieldValue gives its value. ConvertField accepts a
// field exactly when the number takes all of it. Bytes from lowest up to end
// may be read.
struct TFieldScan {
    bool number = false;
    std::size_t length = 0;
    std::size_t exponentLetter = std::string_view::npos;
    // The value is mantissa x 10^scale, unless it was converted the slow way.
    std::int64_t mantissa = 0;
    int scale = 0;
    bool converted = false;
    long double value = 0;
};
// The general way; ScanField reads the simulator's own shape on a short way
// first, which gives the same.
TFieldScan ScanFieldInGeneral(const char* text, const char* end, const char* lowest);

// Powers of ten 10^0 ... 10^400: exact up to 10^27 (5^27 < 2^64), the
// nearest long double above. Built on first use, so that a program that
// reads no numbers does not pay for it at start-up.
struct TPowersOfTen {
    static constexpr int kCount = 401;
    TPowersOfTen();
    long double operator[](int i) const { return p[i]; }
    long double p[kCount];
};
inline const TPowersOfTen& PowersOfTen() {
    static const TPowersOfTen table;
    return table;
}

namespace field_number_detail {

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline std::uint64_t Load8(const char* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return v;
}

// The value of eight digits, most significant first (little-endian word).
inline std::uint64_t EightDigitsValue(std::uint64_t v) {
    v -= 0x3030303030303030ULL;
    v = (v * 10) + (v >> 8);
    return static_cast<std::uint32_t>(
        (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32);
}

inline bool AreDigits(std::uint64_t w) {
    return (((w & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL) |
            (((w + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL)) == 0;
}

// The simulator's own shape, "-1.234567890123456e-07": an optional sign, one
// digit, a point, fifteen digits and an exponent with its sign, read with
// whole words. Gives what the general way gives, or false to leave it to
// that (any other shape, a zero, an exponent beyond the table).
[[gnu::always_inline]] inline bool ScanSimulatorNumber(const char* p, const char* end,
                                                       TFieldScan& scan) {
    const char* const begin = p;
    const bool negative = p != end && *p == '-';
    p += p != end && (*p == '+' || *p == '-');
    // digit, point, 15 digits, letter, sign, 2 digits
    if (end - p < 21 || p[1] != '.' || !IsDigit(p[0]) || (p[17] != 'e' && p[17] != 'E') ||
        (p[18] != '+' && p[18] != '-') || !IsDigit(p[19]))
        return false;
    const std::uint64_t first = Load8(p + 2);
    const std::uint64_t second = (Load8(p + 9) & ~std::uint64_t{0xFF}) | 0x30;
    if (!AreDigits(first) || !AreDigits(second))
        return false;
    const auto m = static_cast<std::uint64_t>(p[0] - '0') * 1000000000000000ULL +
                   EightDigitsValue(first) * 10000000ULL + EightDigitsValue(second);
    if (m == 0)
        return false; // a signed zero: the general way keeps its sign
    // Two exponent digits as a rule, up to four.
    const char* e = p + 21;
    long exponent = 0;
    if (IsDigit(p[20]) && (e == end || !IsDigit(*e))) {
        exponent = (p[19] - '0') * 10 + (p[20] - '0');
    } else {
        for (e = p + 19; e != end && IsDigit(*e) && exponent < 1000; ++e)
            exponent = exponent * 10 + (*e - '0');
        if (e != end && IsDigit(*e))
            return false;
    }
    if (p[18] == '-')
        exponent = -exponent;
    const long scale = exponent - 15;
    if (scale > (TPowersOfTen::kCount - 1) || scale < -(TPowersOfTen::kCount - 1))
        return false;
    scan.number = true;
    scan.length = static_cast<std::size_t>(e - begin);
    scan.exponentLetter = static_cast<std::size_t>(p + 17 - begin);
    scan.mantissa = negative ? -static_cast<std::int64_t>(m) : static_cast<std::int64_t>(m);
    scan.scale = static_cast<int>(scale);
    return true;
}

} // namespace field_number_detail

// Inline, so that the short way stays in the caller's loop.
[[gnu::always_inline]] inline TFieldScan ScanField(const char* text, const char* end,
                                                   const char* lowest) {
    TFieldScan scan;
    if (field_number_detail::ScanSimulatorNumber(text, end, scan))
        return scan;
    return ScanFieldInGeneral(text, end, lowest);
}

// The value of a scanned number, stored into out. With at most 18 digits
// and a scale within 27 it is the nearest long double; further out within
// one unit of the last place. Within the exact powers both operands of the
// one operation are exact, so it rounds correctly.
inline void StoreFieldValue(const TFieldScan& scan, long double& out) {
    if (scan.converted)
        out = scan.value;
    else if (scan.scale >= 0)
        out = static_cast<long double>(scan.mantissa) * PowersOfTen()[scan.scale];
    else
        StoreQuotientByPowerOfTen(scan.mantissa, -scan.scale, out);
}

inline long double FieldValue(const TFieldScan& scan) {
    long double v = 0;
    StoreFieldValue(scan, v);
    return v;
}

} // namespace tervan
