#include "postprocessor/FifteenDigits.h"

#include "postprocessor/FieldNumber.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tervan {

namespace {

static_assert(LDBL_MANT_DIG == 64, "the x87 extended format is read field by field");

constexpr int kDigits = 15;
constexpr long double kLow = 1e14L;  // 10^(kDigits - 1), exact
constexpr long double kHigh = 1e15L; // 10^kDigits, exact
// Scaling rounds once and the power may be two units of the last place off:
// below 3e-4 of the 15th digit's unit. Three times that stays clear.
constexpr long double kTieMargin = 1e-3L;
// Within that margin of a half unit (a value printed with 16 digits ending
// in 5 lands there) the scaling is redone in quadruple precision, whose error
// is below 1e-16 of the unit.
constexpr double kQuadTieMargin = 1e-15;

__extension__ typedef __float128 TQuad;

// 10^k and 10^-k for k up to the table of long double powers, each within a
// few hundred units of the quadruple format's last place.
struct TQuadPowers {
    TQuadPowers() {
        up[0] = 1;
        for (int k = 1; k < TPowersOfTen::kCount; ++k)
            up[k] = up[k - 1] * 10;
        for (int k = 0; k < TPowersOfTen::kCount; ++k)
            down[k] = 1 / up[k];
    }
    TQuad up[TPowersOfTen::kCount];
    TQuad down[TPowersOfTen::kCount];
};

const TQuadPowers& QuadPowers() {
    static const TQuadPowers powers;
    return powers;
}

// The 15 digits of |v| / 10^q next to a half unit: below is base, above base + 1;
// false when even this precision cannot tell.
bool RoundNearTie(long double magnitude, int q, std::uint64_t base, std::uint64_t& digits) {
    const TQuadPowers& p = QuadPowers();
    const TQuad y = q >= 0 ? TQuad(magnitude) * p.down[q] : TQuad(magnitude) * p.up[-q];
    const double rest = static_cast<double>(y - TQuad(base));
    if (rest - 0.5 < kQuadTieMargin && 0.5 - rest < kQuadTieMargin)
        return false;
    digits = rest > 0.5 ? base + 1 : base;
    return true;
}

void AppendByPrintf(std::string& out, long double v) {
    char buffer[64];
    const int n = std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
    out.append(buffer, static_cast<std::size_t>(n));
}

// 10^-k, each within two units of the last place: a multiplication is much
// faster than a division.
struct TReciprocalPowers {
    TReciprocalPowers() {
        for (int k = 0; k < TPowersOfTen::kCount; ++k)
            p[k] = 1 / PowersOfTen()[k];
    }
    long double p[TPowersOfTen::kCount];
};

// |v| / 10^q, or false when the power is not in the table.
bool Scaled(long double magnitude, int q, long double& y) {
    static const TReciprocalPowers down;
    if (q >= TPowersOfTen::kCount || -q >= TPowersOfTen::kCount)
        return false;
    y = magnitude * (q >= 0 ? down.p[q] : PowersOfTen()[-q]);
    return true;
}

constexpr char kPairs[] = "00010203040506070809101112131415161718192021222324"
                          "25262728293031323334353637383940414243444546474849"
                          "50515253545556575859606162636465666768697071727374"
                          "75767778798081828384858687888990919293949596979899";

} // namespace

void AppendFifteenDigits(std::string& out, long double v) {
    if (!std::isfinite(v) || v == 0) {
        AppendByPrintf(out, v);
        return;
    }
    const long double magnitude = std::fabs(v);
    // The binary exponent from the nearest double: 2^(binary-1) <= |v| <=
    // 2^binary. A magnitude beyond the double range goes through printf.
    const auto approx = std::bit_cast<std::uint64_t>(static_cast<double>(magnitude));
    const int field = static_cast<int>(approx >> 52) & 0x7ff;
    if (field == 0 || field == 0x7ff) {
        AppendByPrintf(out, v);
        return;
    }
    const int binary = field - 1022;
    // About floor((binary - 1) * log10(2)), corrected below when it is off.
    int exponent = ((binary - 1) * 78913) >> 18;
    long double y = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Scaled(magnitude, exponent - (kDigits - 1), y)) {
            AppendByPrintf(out, v);
            return;
        }
        if (y >= kHigh)
            ++exponent;
        else if (y < kLow - 1)
            --exponent;
        else
            break;
    }
    if (y < kLow - 1 || y >= kHigh) {
        AppendByPrintf(out, v);
        return;
    }
    // Adding 1.5 * 2^52 and going to double rounds y to an integer, which
    // then stands in the double's mantissa field: no x87 rounding-mode
    // switches as floor or an integer conversion would make. Rounding twice
    // can only go wrong next to a half unit, where the exact path decides.
    constexpr long double kShift = 0x1.8p52L;
    const double rounded = static_cast<double>(y + kShift);
    std::uint64_t digits =
        (std::bit_cast<std::uint64_t>(rounded) & ((std::uint64_t{1} << 52) - 1)) -
        (std::uint64_t{1} << 51);
    const long double rest = y - (static_cast<long double>(rounded) - kShift);
    if (std::fabs(std::fabs(rest) - 0.5L) < kTieMargin &&
        !RoundNearTie(magnitude, exponent - (kDigits - 1), rest < 0 ? digits - 1 : digits,
                      digits)) {
        AppendByPrintf(out, v);
        return;
    }
    if (digits < static_cast<std::uint64_t>(kLow)) { // rounded up from just below 10^14
        AppendByPrintf(out, v);
        return;
    }
    if (digits == static_cast<std::uint64_t>(kHigh)) {
        digits /= 10;
        ++exponent;
    }
    // The digits two at a time, then the number laid out in a buffer.
    char d[kDigits + 1];
    for (int i = kDigits - 2; i >= 1; i -= 2) {
        const auto pair = static_cast<std::size_t>(digits % 100) * 2;
        digits /= 100;
        d[i] = kPairs[pair];
        d[i + 1] = kPairs[pair + 1];
    }
    d[0] = static_cast<char>('0' + digits);
    int significant = kDigits;
    while (significant > 1 && d[significant - 1] == '0')
        --significant;

    char buffer[48];
    char* p = buffer;
    auto copy = [&p](const char* from, int count) {
        std::memcpy(p, from, static_cast<std::size_t>(count));
        p += count;
    };
    if (v < 0)
        *p++ = '-';
    if (exponent >= 0 && exponent < kDigits) {
        copy(d, exponent + 1);
        if (significant > exponent + 1) {
            *p++ = '.';
            copy(d + exponent + 1, significant - exponent - 1);
        }
    } else if (exponent < 0 && exponent >= -4) {
        *p++ = '0';
        *p++ = '.';
        for (int z = -exponent - 1; z > 0; --z)
            *p++ = '0';
        copy(d, significant);
    } else {
        *p++ = d[0];
        if (significant > 1) {
            *p++ = '.';
            copy(d + 1, significant - 1);
        }
        *p++ = 'e';
        *p++ = exponent < 0 ? '-' : '+';
        const int e = exponent < 0 ? -exponent : exponent;
        if (e >= 100)
            *p++ = static_cast<char>('0' + e / 100);
        copy(kPairs + (e % 100) * 2, 2);
    }
    out.append(buffer, static_cast<std::size_t>(p - buffer));
}

} // namespace tervan
