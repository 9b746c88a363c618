#pragma once

#include "postprocessor/DecimalQuotient.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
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

// The simulator's shape with two exponent digits (see ScanSimulatorNumber),
// p after the sign and at least 24 bytes readable from p: the characters of
// the whole number are checked at once in two SSE2 registers. (The extended
// long double this reads into is the x87's: x86 processors all have SSE2.)
[[gnu::always_inline]] inline bool ScanSimulatorNumberInWords(const char* begin, const char* p,
                                                              bool negative, TFieldScan& scan) {
    // Less the expected character (case folded for the letter), every byte
    // is at most its limit: 9 for a digit, 0 for the point and the letter,
    // anything for the exponent's sign and the bytes after the number.
    const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i tail =
        _mm_or_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16)),
                     _mm_setr_epi8(0, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m128i headLimit = _mm_setr_epi8(9, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    const __m128i tailLimit =
        _mm_setr_epi8(9, 0, -1, 9, 9, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i headOff =
        _mm_sub_epi8(head, _mm_setr_epi8('0', '.', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
                                         '0', '0', '0', '0'));
    const __m128i tailOff =
        _mm_sub_epi8(tail, _mm_setr_epi8('0', 'e', 0, '0', '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
    const __m128i within =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_max_epu8(headOff, headLimit), headLimit),
                      _mm_cmpeq_epi8(_mm_max_epu8(tailOff, tailLimit), tailLimit));
    const auto sign = static_cast<std::uint8_t>(p[18]);
    const auto after = static_cast<std::uint8_t>(p[21]);
    if (_mm_movemask_epi8(within) != 0xFFFF || ((sign - '+') & ~2) != 0 ||
        static_cast<std::uint8_t>(after - '0') <= 9)
        return false;
    const std::uint64_t w0 = Load8(p);
    const std::uint64_t w2 = Load8(p + 16);
    const std::uint64_t first = Load8(p + 2);
    const std::uint64_t second = (Load8(p + 9) & ~std::uint64_t{0xFF}) | 0x30;
    const auto m = (w0 & 0xF) * 1000000000000000ULL + EightDigitsValue(first) * 10000000ULL +
                   EightDigitsValue(second);
    if (m == 0)
        return false; // a signed zero: the general way keeps its sign
    const int exponent = static_cast<int>((w2 >> 24 & 0xF) * 10 + (w2 >> 32 & 0xF));
    scan.number = true;
    scan.length = static_cast<std::size_t>(p + 21 - begin);
    scan.exponentLetter = static_cast<std::size_t>(p + 17 - begin);
    scan.mantissa = negative ? -static_cast<std::int64_t>(m) : static_cast<std::int64_t>(m);
    scan.scale = (sign == '-' ? -exponent : exponent) - 15;
    return true;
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
    if (end - p >= 24)
        return ScanSimulatorNumberInWords(begin, p, negative, scan);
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
