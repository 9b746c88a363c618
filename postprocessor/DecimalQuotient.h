#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace tervan {

// For each power P = Pm x 2^Pe (1 <= k <= 400) of the long double table
// TPowersOfTen: floor(2^191 / Pm), which lies in [2^127, 2^128) as Pm has its
// top bit set, and Pe. Built on first use.
struct TPowerReciprocals {
    static constexpr int kCount = 401;
    TPowerReciprocals();
    std::uint64_t high[kCount] = {};
    std::uint64_t low[kCount] = {};
    int binary[kCount] = {};
};

inline const TPowerReciprocals& PowerReciprocals() {
    static const TPowerReciprocals table;
    return table;
}

// m / 10^k by the x87 division itself.
void StoreQuotientByDivision(std::int64_t m, int k, long double& out);

// Stores m / 10^k (|m| < 10^18, 1 <= k <= 400) into out exactly as the x87
// division of m by the long double power 10^k of TPowersOfTen rounds it, in
// integer arithmetic: the mantissa times the 128-bit reciprocal of the
// power's mantissa, whose error is far below what decides the rounding. The
// few quotients next to a half unit are divided by the x87 unit itself. The
// value is written as bytes, never loaded into an x87 register. Inline, as it
// runs for every number read.
inline void StoreQuotientByPowerOfTen(std::int64_t m, int k, long double& out) {
    __extension__ typedef unsigned __int128 TUint128;
    const bool negative = m < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
    if (magnitude == 0) {
        StoreQuotientByDivision(m, k, out);
        return;
    }
    const TPowerReciprocals& r = PowerReciprocals();
    const int leading = std::countl_zero(magnitude);
    const std::uint64_t mn = magnitude << leading;
    // mn x R = (mn / Pm) x 2^191 less below 2^64 (w0's units).
    const TUint128 lowProduct = TUint128{mn} * r.low[k];
    const TUint128 highProduct = TUint128{mn} * r.high[k];
    const TUint128 middle = (lowProduct >> 64) + static_cast<std::uint64_t>(highProduct);
    const auto w0 = static_cast<std::uint64_t>(lowProduct);
    auto w1 = static_cast<std::uint64_t>(middle);
    auto w2 = static_cast<std::uint64_t>((highProduct >> 64) + (middle >> 64));
    // The quotient mn / Pm is w2 x 2^-63 (at least 1) or w2 x 2^-64 (below).
    int binary = -63 - leading - r.binary[k];
    if ((w2 >> 63) == 0) {
        w2 = w2 << 1 | w1 >> 63;
        w1 = w1 << 1 | w0 >> 63;
        --binary;
    }
    // w1 is the fraction of the last bit, low by at most four of its units.
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (w1 - (kHalf - 8) <= 16) {
        StoreQuotientByDivision(m, k, out);
        return;
    }
    std::uint64_t mantissa = w2 + (w1 >> 63);
    if (mantissa == 0) { // carried out of the top bit
        mantissa = kHalf;
        ++binary;
    }
    const auto top = static_cast<std::uint16_t>((binary + 63 + 16383) | (negative ? 0x8000 : 0));
    auto* bytes = reinterpret_cast<unsigned char*>(&out);
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &top, 2);
}

} // namespace tervan
