#include "postprocessor/FifteenDigits.h"

#include "postprocessor/ExactDigits.h"
#include "postprocessor/WidePowersOfTen.h"

#include <bit>
#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tervan {

namespace {

static_assert(LDBL_MANT_DIG == 64, "the x87 extended format is read field by field");

__extension__ typedef unsigned __int128 TUint128;

constexpr std::uint64_t kLow = 100000000000000ULL; // 10^14
constexpr std::uint64_t kHigh = 10 * kLow;         // 10^15
// A fraction (in units of 2^-64 of the last digit) this near a half unit
// goes to the exact comparison. The product's error is below 2^-12 of these
// units, so the margin is wide.
constexpr std::uint64_t kTieMargin = 256;
constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

// The fields of a long double: mantissa with its explicit integer bit, and
// the biased exponent with the sign above it.
struct TExtended {
    std::uint64_t mantissa;
    std::uint16_t signAndExponent;
};

// Read from memory as integers: no x87 load and store.
TExtended Fields(const long double& v) {
    TExtended x{};
    const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
    std::memcpy(&x.mantissa, bytes, 8);
    std::memcpy(&x.signAndExponent, bytes + 8, 2);
    return x;
}

// sign(a x 2^shift - b) for a, b below 2^127.
int CompareShifted(TUint128 a, int shift, TUint128 b) {
    if (shift < 0)
        return -CompareShifted(b, -shift, a);
    if (a == 0)
        return b == 0 ? 0 : -1;
    if (shift >= 127 || (a >> (127 - shift)) != 0)
        return 1; // a x 2^shift >= 2^127 > b
    a <<= shift;
    return a < b ? -1 : a > b ? 1 : 0;
}

constexpr std::uint64_t kFivePowers[] = {1ULL,
                                         5ULL,
                                         25ULL,
                                         125ULL,
                                         625ULL,
                                         3125ULL,
                                         15625ULL,
                                         78125ULL,
                                         390625ULL,
                                         1953125ULL,
                                         9765625ULL,
                                         48828125ULL,
                                         244140625ULL,
                                         1220703125ULL,
                                         6103515625ULL,
                                         30517578125ULL,
                                         152587890625ULL,
                                         762939453125ULL,
                                         3814697265625ULL,
                                         19073486328125ULL,
                                         95367431640625ULL,
                                         476837158203125ULL,
                                         2384185791015625ULL,
                                         11920928955078125ULL,
                                         59604644775390625ULL,
                                         298023223876953125ULL,
                                         1490116119384765625ULL,
                                         7450580596923828125ULL};
constexpr int kMaxFivePower = 27; // 5^27 < 2^64

// sign(mantissa x 2^binaryExponent - (lower + 1/2) x 10^q) for |q| <= 27,
// exactly. A value can stand exactly on a half unit only there: otherwise
// 5^|q| would have to divide the mantissa or the 16-digit numerator.
int CompareWithHalfUnit(std::uint64_t mantissa, int binaryExponent, int q, std::uint64_t lower) {
    const TUint128 odd = 2 * TUint128{lower} + 1; // (lower + 1/2) x 2
    if (q >= 0) {
        // mantissa x 2^(e + 1) against odd x 5^q x 2^q.
        return CompareShifted(mantissa, binaryExponent + 1 - q, odd * kFivePowers[q]);
    }
    // mantissa x 5^-q x 2^(e + 1 - q) against odd.
    return CompareShifted(TUint128{mantissa} * kFivePowers[-q], binaryExponent + 1 - q, odd);
}

// The fifteen digits and decimal exponent of mantissa x 2^binaryExponent
// (mantissa normalised: its top bit set).
[[gnu::always_inline]] inline TFifteenDigitDecimal Round(std::uint64_t mantissa,
                                                         int binaryExponent) {
    // floor(log10(2^top)): exact for |top| <= 1650, beyond the table's range.
    const int top = binaryExponent + 63;
    int exponent = (top * 78913) >> 18;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int k = 14 - exponent; // the value times 10^k has 15 digits
        if (k < kWidePowerMin || k > kWidePowerMax)
            break;
        const TWidePower& p = WidePowerOfTen(k);
        const TUint128 lowProduct = TUint128{mantissa} * p.low;
        const TUint128 highProduct = TUint128{mantissa} * p.high;
        const TUint128 middle = (lowProduct >> 64) + static_cast<std::uint64_t>(highProduct);
        const auto w1 = static_cast<std::uint64_t>(middle);
        const auto w2 = static_cast<std::uint64_t>((highProduct >> 64) + (middle >> 64));
        // The product (w2 w1 w0) is 190 to 192 bits and the scaled value
        // 47 to 51: it is w2's top bits, so this shift lies in 12 ... 17.
        const int shift = -(binaryExponent + WidePowerExponent(k)) - 128;
        const std::uint64_t whole = w2 >> shift;
        if (whole >= kHigh) {
            ++exponent;
            continue;
        }
        const std::uint64_t fraction = w2 << (64 - shift) | w1 >> shift;
        std::uint64_t digits = whole + (fraction >> 63);
        if (fraction - (kHalf - kTieMargin) <= 2 * kTieMargin) {
            const int q = -k;
            if (q > kMaxFivePower || -q > kMaxFivePower)
                break;
            const int side = CompareWithHalfUnit(mantissa, binaryExponent, q, whole);
            digits = whole + (side > 0 || (side == 0 && (whole & 1U) != 0) ? 1 : 0);
        }
        if (digits == kHigh) {
            digits = kLow;
            ++exponent;
        }
        return {digits, exponent};
    }
    return ExactFifteenDigits(mantissa, binaryExponent);
}

// Eight decimal digits of v < 10^8, most significant in the first byte.
[[gnu::always_inline]] inline std::uint64_t EightDigits(std::uint32_t v) {
    // Two halves of four digits in the 32-bit lanes, then pairs in 16-bit
    // lanes, then single digits in bytes: each step a multiplication by the
    // reciprocal of 100 or 10 for all lanes at once.
    std::uint64_t x = (v / 10000) | std::uint64_t{v % 10000} << 32;
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
    x = (x - hundreds * 100) << 16 | hundreds;
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
    x = (x - tens * 10) << 8 | tens;
    return x + 0x3030303030303030ULL;
}

char* WriteSpecial(char* out, bool negative, const char* text) {
    if (negative)
        *out++ = '-';
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                          "25262728293031323334353637383940414243444546474849"
                          "50515253545556575859606162636465666768697071727374"
                          "75767778798081828384858687888990919293949596979899";

[[gnu::always_inline]] inline char* Write(char* out, const long double& v) {
    const TExtended x = Fields(v);
    const bool negative = (x.signAndExponent & 0x8000U) != 0;
    const int biased = x.signAndExponent & 0x7fff;
    std::uint64_t mantissa = x.mantissa;
    if (biased == 0x7fff && (mantissa >> 63) != 0)
        return WriteSpecial(out, negative, (mantissa << 1) == 0 ? "inf" : "nan");
    if (biased == 0x7fff || (biased != 0 && (mantissa >> 63) == 0)) {
        // The encodings without the integer bit, which no arithmetic makes.
        char buffer[64];
        const int n = std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
        std::memcpy(out, buffer, static_cast<std::size_t>(n));
        return out + n;
    }
    if (mantissa == 0)
        return WriteSpecial(out, negative, "0");
    // A subnormal has the exponent of the smallest normal number.
    int binaryExponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    const int leading = std::countl_zero(mantissa);
    mantissa <<= leading;
    binaryExponent -= leading;

    const TFifteenDigitDecimal decimal = Round(mantissa, binaryExponent);
    const int exponent = decimal.exponent;

    // The fifteen digits in the bytes 0 ... 14 of one 128-bit word, laid
    // out in registers and stored whole: no byte is stored and read again.
    const auto high = static_cast<std::uint32_t>(decimal.digits / 100000000);
    const auto low = static_cast<std::uint32_t>(decimal.digits % 100000000);
    const std::uint64_t first = EightDigits(high); // a '0', then 7 digits
    const std::uint64_t second = EightDigits(low);
    const TUint128 digits = first >> 8 | TUint128{second} << 56;
    // Trailing zeros: the zero bytes at the top of the words, less the zeros.
    constexpr std::uint64_t kZeros = 0x3030303030303030ULL;
    const int trailing = (second ^ kZeros) != 0 ? std::countl_zero(second ^ kZeros) / 8
                                                : 8 + std::countl_zero(first ^ kZeros) / 8;
    const int significant = 15 - trailing;
    auto store = [](char* to, TUint128 bytes) { std::memcpy(to, &bytes, 16); };

    char* p = out;
    *p = '-';
    p += negative;
    if (exponent >= 0 && exponent < 15) {
        // The whole digits, the point, the rest one byte further on.
        const int at = 8 * (exponent + 1);
        const TUint128 whole = (TUint128{1} << at) - 1;
        store(p, (digits & whole) | TUint128{'.'} << at | (digits & ~whole) << 8);
        return p + (significant > exponent + 1 ? significant + 1 : exponent + 1);
    }
    if (exponent < 0 && exponent >= -4) {
        std::memcpy(p, "0.000000", 8);
        p += 1 - exponent;
        store(p, digits);
        return p + significant;
    }
    store(p, (digits & 0xFF) | TUint128{'.'} << 8 | (digits >> 8) << 16);
    p += significant > 1 ? significant + 1 : 1;
    p[0] = 'e';
    p[1] = exponent < 0 ? '-' : '+';
    p += 2;
    int e = exponent < 0 ? -exponent : exponent;
    if (e >= 1000) {
        *p++ = static_cast<char>('0' + e / 1000);
        e %= 1000;
        *p++ = static_cast<char>('0' + e / 100);
    } else if (e >= 100) {
        *p++ = static_cast<char>('0' + e / 100);
    }
    std::memcpy(p, kPairs + (e % 100) * 2, 2);
    return p + 2;
}

} // namespace

char* WriteFifteenDigits(char* out, const long double& v) {
    return Write(out, v);
}

char* WriteFifteenDigitsLine(char* out, const long double* values, std::size_t count,
                             char separator) {
    for (std::size_t k = 0; k < count; ++k) {
        out = Write(out, values[k]);
        *out++ = separator;
    }
    out[-1] = '\n';
    return out;
}

void AppendFifteenDigits(std::string& out, long double v) {
    char buffer[kFifteenDigitsRoom];
    const char* end = WriteFifteenDigits(buffer, v);
    out.append(buffer, static_cast<std::size_t>(end - buffer));
}

} // namespace tervan
