#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace tervan {

// 10^k for kWidePowerMin <= k <= kWidePowerMax as a 128-bit mantissa in
// [2^127, 2^128) times 2^WidePowerExponent(k), cut (not rounded) after 128
// bits: below the exact power by less than one unit of the mantissa's last
// bit, and exact for 0 <= k <= 55. Computed at compile time, so it costs no
// start-up and only the pages a program reads.
struct TWidePower {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
};

inline constexpr int kWidePowerMin = -400;
inline constexpr int kWidePowerMax = 420;

// floor(log2(10^k)) - 127 (checked against the exact powers when the table is made).
constexpr int WidePowerExponent(int k) {
    return ((k * 1741647) >> 19) - 127;
}

namespace wide_powers_detail {

// A nonnegative integer in 32-bit limbs, least significant first; just what
// making the table needs.
struct TLimbs {
    static constexpr int kCount = 40;
    std::array<std::uint32_t, kCount> limb{};

    constexpr int BitLength() const {
        for (int i = kCount - 1; i >= 0; --i) {
            if (limb[i] != 0)
                return i * 32 + 32 - std::countl_zero(limb[i]);
        }
        return 0;
    }
    // Bits from..from+31 (zeros below bit 0).
    constexpr std::uint32_t Bits32(int from) const {
        const int word = from >= 0 ? from / 32 : (from - 31) / 32;
        const int shift = from - word * 32;
        const std::uint64_t pair =
            (word + 1 >= 0 && word + 1 < kCount ? std::uint64_t{limb[word + 1]} << 32 : 0) |
            (word >= 0 ? limb[word] : 0);
        return static_cast<std::uint32_t>(pair >> shift);
    }
    constexpr void MultiplyBy5() {
        std::uint64_t carry = 0;
        for (auto& l : limb) {
            const std::uint64_t v = std::uint64_t{l} * 5 + carry;
            l = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
    }
    constexpr void DivideBy5() {
        std::uint64_t rest = 0;
        for (int i = kCount - 1; i >= 0; --i) {
            const std::uint64_t v = rest << 32 | limb[i];
            limb[i] = static_cast<std::uint32_t>(v / 5);
            rest = v % 5;
        }
    }
    // The 128 bits from the highest set bit down (zeros below the lowest).
    constexpr TWidePower Top128() const {
        const int from = BitLength() - 128;
        TWidePower p;
        p.high = std::uint64_t{Bits32(from + 96)} << 32 | Bits32(from + 64);
        p.low = std::uint64_t{Bits32(from + 32)} << 32 | Bits32(from);
        return p;
    }
};

inline constexpr int kCount = kWidePowerMax - kWidePowerMin + 1;

constexpr std::array<TWidePower, kCount> MakeTable() {
    std::array<TWidePower, kCount> table{};
    // 10^k = 5^k 2^k: the top bits of 5^k.
    TLimbs five;
    five.limb[0] = 1;
    for (int k = 0; k <= kWidePowerMax; ++k) {
        table[k - kWidePowerMin] = five.Top128();
        if (k + five.BitLength() - 128 != WidePowerExponent(k))
            throw "the exponent formula is off";
        five.MultiplyBy5();
    }
    // 10^-k = 2^-k / 5^k: the top bits of floor(2^W / 5^k), W large enough
    // that 128 bits are left at k = -kWidePowerMin.
    constexpr int kW = 32 * TLimbs::kCount - 32;
    TLimbs inverse;
    inverse.limb[TLimbs::kCount - 1] = 1;
    for (int k = 1; k <= -kWidePowerMin; ++k) {
        inverse.DivideBy5();
        table[-k - kWidePowerMin] = inverse.Top128();
        if (inverse.BitLength() < 128 + 32 ||
            inverse.BitLength() - 128 - k - kW != WidePowerExponent(-k))
            throw "the exponent formula is off";
    }
    return table;
}

inline constexpr std::array<TWidePower, kCount> kTable = MakeTable();

} // namespace wide_powers_detail

// 10^k's mantissa (kWidePowerMin <= k <= kWidePowerMax).
inline const TWidePower& WidePowerOfTen(int k) {
    return wide_powers_detail::kTable[static_cast<std::size_t>(k - kWidePowerMin)];
}

} // namespace tervan
