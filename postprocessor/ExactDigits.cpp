/*
 * Finds the 15 significant decimal digits of a binary floating value exactly, using integers only.
 * The decimal exponent is first estimated from the binary one; a big-integer division then gives
 * the digits and shows whether the estimate was off, in which case it is repeated. The division
 * also reports how its remainder compares with half the divisor, which decides the rounding.
 */
#include "postprocessor/ExactDigits.h"

#include <array>
#include <bit>
#include <cstddef>

namespace tervan {

namespace {

// A nonnegative integer of up to kLimbs 32-bit limbs, least significant
// first; size counts the limbs in use (the highest nonzero).
class TBigInteger {
public:
    // The long double range at 15 digits needs about 16,700 bits.
    static constexpr std::size_t kLimbs = 540;

    explicit TBigInteger(std::uint64_t v) {
        limb_[0] = static_cast<std::uint32_t>(v);
        limb_[1] = static_cast<std::uint32_t>(v >> 32);
        size_ = limb_[1] != 0 ? 2 : limb_[0] != 0 ? 1 : 0;
    }

    void MultiplyBy(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::uint64_t v = std::uint64_t{limb_[i]} * factor + carry;
            limb_[i] = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        // A new top limb is added only for a nonzero carry, so a nonzero factor leaves no leading
        // zero limb.
        if (carry != 0)
            limb_[size_++] = static_cast<std::uint32_t>(carry);
    }
    void MultiplyByPowerOfTen(int count) {
        // 10^9 is the largest power of ten that fits a limb: a count of 20 takes two such steps
        // and two by 10.
        for (; count >= 9; count -= 9)
            MultiplyBy(1000000000U);
        for (; count > 0; --count)
            MultiplyBy(10);
    }
    void ShiftLeft(int bits) {
        if (size_ == 0 || bits == 0)
            return;
        const std::size_t words = static_cast<std::size_t>(bits) / 32;
        const int rest = bits % 32;
        // Cleared because the loop ORs the highest carry into it. size_ + words must stay below
        // kLimbs.
        limb_[size_ + words] = 0;
        // From the top down, so each limb is read before a shifted one overwrites it. The 64-bit v
        // also makes rest = 0 work, with nothing carried.
        for (std::size_t i = size_; i-- > 0;) {
            const std::uint64_t v = std::uint64_t{limb_[i]} << rest;
            limb_[i + words + 1] |= static_cast<std::uint32_t>(v >> 32);
            limb_[i + words] = static_cast<std::uint32_t>(v);
        }
        for (std::size_t i = 0; i < words; ++i)
            limb_[i] = 0;
        size_ += words + 1;
        Trim();
    }
    void ShiftRightOne() {
        for (std::size_t i = 0; i < size_; ++i)
            limb_[i] = limb_[i] >> 1 | (i + 1 < size_ ? limb_[i + 1] << 31 : 0);
        Trim();
    }
    // this -= other, other <= this.
    void Subtract(const TBigInteger& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            std::int64_t v = std::int64_t{limb_[i]} - borrow -
                             (i < other.size_ ? std::int64_t{other.limb_[i]} : 0);
            borrow = v < 0 ? 1 : 0;
            // A negative v is at least -2^32, so adding 2^32 once brings it into a limb's range.
            limb_[i] = static_cast<std::uint32_t>(v + (borrow << 32));
        }
        Trim();
    }
    friend int Compare(const TBigInteger& a, const TBigInteger& b) {
        // Comparing sizes first is valid only without leading zero limbs, which is why the
        // operations that can shorten a number end in Trim.
        if (a.size_ != b.size_)
            return a.size_ < b.size_ ? -1 : 1;
        for (std::size_t i = a.size_; i-- > 0;) {
            if (a.limb_[i] != b.limb_[i])
                return a.limb_[i] < b.limb_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    void Trim() {
        while (size_ > 0 && limb_[size_ - 1] == 0)
            --size_;
    }

    std::array<std::uint32_t, kLimbs> limb_{};
    std::size_t size_ = 0;
};

// floor and remainder of mantissa x 2^binaryExponent / 10^q, the quotient
// below 2^kQuotientBits.
constexpr int kQuotientBits = 60;

std::uint64_t Divide(std::uint64_t mantissa, int binaryExponent, int q, int& half) {
    TBigInteger n(mantissa);
    // Each factor goes to the side where its exponent is not negative, so both stay integers. For
    // 0.125 = 1 x 2^-3 and q = -15, n is 10^15 and d is 8, giving 125000000000000.
    TBigInteger d(1);
    if (binaryExponent >= 0)
        n.ShiftLeft(binaryExponent);
    else
        d.ShiftLeft(-binaryExponent);
    if (q >= 0)
        d.MultiplyByPowerOfTen(q);
    else
        n.MultiplyByPowerOfTen(-q);
    // Binary long division: d x 2^bit taken away from n where it fits.
    d.ShiftLeft(kQuotientBits - 1);
    std::uint64_t quotient = 0;
    for (int bit = kQuotientBits - 1; bit >= 0; --bit) {
        if (Compare(n, d) >= 0) {
            n.Subtract(d);
            quotient |= std::uint64_t{1} << bit;
        }
        // Exact, as d was shifted left by as many bits before. Skipped after bit 0, so d ends as
        // the original divisor.
        if (bit > 0)
            d.ShiftRightOne();
    }
    // The remainder n against half the divisor d.
    n.ShiftLeft(1);
    // Positive above half a unit, 0 at a tie, negative below.
    half = Compare(n, d);
    return quotient;
}

} // namespace

// The value is digits x 10^(exponent - 14). The mantissa must not be zero, as its quotient would
// stay below kLow for every exponent.
TFifteenDigitDecimal ExactFifteenDigits(std::uint64_t mantissa, int binaryExponent) {
    constexpr std::uint64_t kLow = 100000000000000ULL; // 10^14
    constexpr std::uint64_t kHigh = 10 * kLow;
    // The decimal exponent from the binary one, then corrected by the quotient.
    const int top = binaryExponent + 63 - std::countl_zero(mantissa);
    // 315653 / 2^20 is about log10(2), and the shift rounds down. For 10, top is 3 and the
    // estimate 0; the quotient 10^15 then raises it to 1.
    int exponent = static_cast<int>((static_cast<std::int64_t>(top) * 315653) >> 20);
    for (;;) {
        int half = 0;
        std::uint64_t digits = Divide(mantissa, binaryExponent, exponent - 14, half);
        if (digits >= kHigh) {
            ++exponent;
            continue;
        }
        if (digits < kLow) {
            --exponent;
            continue;
        }
        // Ties go to the even digit.
        if (half > 0 || (half == 0 && (digits & 1U) != 0))
            ++digits;
        // Rounding can carry into a sixteenth digit: 999999999999999.6 becomes 10^15, stored as
        // 10^14 with the exponent one higher.
        if (digits == kHigh) {
            digits = kLow;
            ++exponent;
        }
        return {digits, exponent};
    }
}

} // namespace tervan
