#include "postprocessor/DecimalQuotient.h"

#include "postprocessor/FieldNumber.h"

#include <bit>
#include <cstring>

namespace tervan {

namespace {

__extension__ typedef unsigned __int128 TUint128;

// For each power P = Pm x 2^Pe of the long double table: floor(2^191 / Pm)
// (Pm has its top bit set, so the reciprocal lies in [2^127, 2^128)) and Pe.
struct TReciprocals {
    TReciprocals() {
        const TPowersOfTen& powers = PowersOfTen();
        for (int k = 1; k < TPowersOfTen::kCount; ++k) {
            std::uint64_t pm = 0;
            std::uint16_t exponent = 0;
            std::memcpy(&pm, &powers.p[k], 8);
            std::memcpy(&exponent, reinterpret_cast<const char*>(&powers.p[k]) + 8, 2);
            const TUint128 top = (TUint128{1} << 127) / pm;
            const TUint128 rest = (TUint128{1} << 127) % pm;
            const TUint128 next = (rest << 64) / pm;
            high[k] = static_cast<std::uint64_t>(top);
            low[k] = static_cast<std::uint64_t>(next);
            binary[k] = (exponent & 0x7fff) - 16383 - 63;
        }
    }
    std::uint64_t high[TPowersOfTen::kCount] = {};
    std::uint64_t low[TPowersOfTen::kCount] = {};
    int binary[TPowersOfTen::kCount] = {};
};

const TReciprocals& Reciprocals() {
    static const TReciprocals table;
    return table;
}

void Store(long double& out, std::uint64_t mantissa, int biased, bool negative) {
    const auto top = static_cast<std::uint16_t>(biased | (negative ? 0x8000 : 0));
    auto* bytes = reinterpret_cast<unsigned char*>(&out);
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &top, 2);
}

} // namespace

void StoreQuotientByPowerOfTen(std::int64_t m, int k, long double& out) {
    const bool negative = m < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(m) : static_cast<std::uint64_t>(m);
    if (magnitude == 0) {
        out = 0;
        return;
    }
    const TReciprocals& r = Reciprocals();
    const int leading = std::countl_zero(magnitude);
    const std::uint64_t mn = magnitude << leading;
    // mn x R = (mn / Pm) x 2^191 less below 2^64 (w0's units).
    const TUint128 lowProduct = TUint128{mn} * r.low[k];
    const TUint128 highProduct = TUint128{mn} * r.high[k];
    const TUint128 middle = (lowProduct >> 64) + static_cast<std::uint64_t>(highProduct);
    auto w0 = static_cast<std::uint64_t>(lowProduct);
    auto w1 = static_cast<std::uint64_t>(middle);
    auto w2 = static_cast<std::uint64_t>((highProduct >> 64) + (middle >> 64));
    // The quotient mn / Pm is w2 x 2^-63 (at least 1) or w2 x 2^-64 (below).
    int binary = -63 - leading - r.binary[k];
    if ((w2 >> 63) == 0) {
        w2 = w2 << 1 | w1 >> 63;
        w1 = w1 << 1 | w0 >> 63;
        --binary;
    }
    // w1 is the fraction of the last bit, low by at most two of its units.
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
    if (w1 - (kHalf - 8) <= 16) {
        out = static_cast<long double>(m) / PowersOfTen()[k];
        return;
    }
    std::uint64_t mantissa = w2 + (w1 >> 63);
    if (mantissa == 0) { // carried out of the top bit
        mantissa = kHalf;
        ++binary;
    }
    Store(out, mantissa, binary + 63 + 16383, negative);
}

} // namespace tervan
