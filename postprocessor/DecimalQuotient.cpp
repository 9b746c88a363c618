/*
 * Fills the reciprocal table by integer long division and supplies the plain division the inline
 * quotient falls back on.
 */
#include "postprocessor/DecimalQuotient.h"

#include "postprocessor/FieldNumber.h"

namespace tervan {

TPowerReciprocals::TPowerReciprocals() {
    static_assert(kCount == TPowersOfTen::kCount);
    __extension__ typedef unsigned __int128 TUint128;
    const TPowersOfTen& powers = PowersOfTen();
    // Starts at 1 because 10^0 has the mantissa 2^63, whose top would be 2^64 and not fit high.
    for (int k = 1; k < kCount; ++k) {
        std::uint64_t pm = 0;
        std::uint16_t exponent = 0;
        std::memcpy(&pm, &powers.p[k], 8);
        std::memcpy(&exponent, reinterpret_cast<const char*>(&powers.p[k]) + 8, 2);
        const TUint128 top = (TUint128{1} << 127) / pm;
        const TUint128 rest = (TUint128{1} << 127) % pm;
        high[k] = static_cast<std::uint64_t>(top);
        // The second step of the long division: rest < pm < 2^64, so the shift loses nothing.
        low[k] = static_cast<std::uint64_t>((rest << 64) / pm);
        binary[k] = (exponent & 0x7fff) - 16383 - 63;
    }
}

void StoreQuotientByDivision(std::int64_t m, int k, long double& out) {
    out = static_cast<long double>(m) / PowersOfTen()[k];
}

} // namespace tervan
