// The fast "%.15Lg": every value must come out as printf writes it.

#include "postprocessor/FifteenDigits.h"
#include "postprocessor/ExactDigits.h"
#include "postprocessor/FieldNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tervan {
namespace {

std::string Printf(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
    return buffer;
}

std::string Fast(long double v) {
    std::string s = "x"; // appends to what is there
    AppendFifteenDigits(s, v);
    return s.substr(1);
}

TEST(FifteenDigits, WritesWhatPrintfWrites) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double cases[] = {
        0.0L,
        -0.0L,
        1,
        -1,
        10,
        0.1L,
        0.5L,
        1e-4L,
        9.99999999999999e-5L,
        1e-5L,
        123456789012345.0L,
        999999999999999.0L,
        1e15L,
        1e16L,
        99999999999999.95L,
        999999999999999.4L,
        999999999999999.6L,
        0.000123456789012345L,
        1.5e-300L,
        2.5e300L,
        1e-400L,
        1e400L,
        1e-4000L,
        1e4000L,
        LDBL_MIN,
        LDBL_MAX,
        LDBL_TRUE_MIN,
        inf,
        -inf,
        std::numeric_limits<long double>::quiet_NaN(),
        -std::numeric_limits<long double>::quiet_NaN(),
        LDBL_TRUE_MIN * 3,
        -LDBL_MAX,
        9.999999999999995e-5L,
        99999999999999.5L,
        1.234567890123455L,
        1.2345678901234549L,
        -1.2345678901234551e-7L,
        159154.943091895L,
        3.14159265358979323846L,
    };
    for (long double v : cases)
        EXPECT_EQ(Fast(v), Printf(v)) << Printf(v);
}

TEST(FifteenDigits, AgreesOnRandomValuesOfEveryMagnitude) {
    std::mt19937_64 random(17);
    std::uniform_real_distribution<long double> mantissa(1, 10);
    std::uniform_int_distribution<int> exponent(-420, 420);
    std::uniform_int_distribution<int> digits(1, 18);
    int mismatches = 0;
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        // Values as a simulator prints them (few or many digits) and arbitrary bit patterns.
        long double v = mantissa(random) * std::pow(10.0L, exponent(random));
        if (i % 2 == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*Le", digits(random) - 1, v);
            long double parsed = 0;
            ASSERT_TRUE(ConvertField(text, parsed)) << text;
            v = parsed;
        }
        if (i % 3 == 0)
            v = -v;
        const std::string expected = Printf(v);
        if (Fast(v) != expected) {
            ++mismatches;
            ADD_FAILURE() << expected << " written as " << Fast(v);
        }
    }
}

TEST(FifteenDigits, AgreesNextToEveryPowerOfTen) {
    for (int e = -400; e <= 400; ++e) {
        const long double p = std::pow(10.0L, e);
        for (long double v : {p, std::nextafter(p, 0.0L), std::nextafter(p, 2 * p)})
            EXPECT_EQ(Fast(v), Printf(v)) << Printf(v);
    }
}

// Values exactly on a half unit of the 15th digit, (2d + 1) x 10^q / 2 with
// d of 15 digits: representable only for -21 <= q <= 5, as an odd integer
// m = (2d + 1) / 5^-q over 2^(1 - q), or (2d + 1) x 5^q times 2^(q - 1).
// printf rounds them to even; their neighbours go the other ways.
std::vector<long double> HalfUnits() {
    std::vector<long double> ties;
    for (int q = -21; q <= 5; ++q) {
        std::uint64_t five = 1;
        for (int i = 0; i < (q < 0 ? -q : q); ++i)
            five *= 5;
        const std::uint64_t lowest = 200000000000001ULL; // 2 x 10^14 + 1
        const std::uint64_t highest = 1999999999999999ULL;
        if (q < 0) {
            // The smallest, a middle and the largest odd m.
            const std::uint64_t first = ((lowest + five - 1) / five) | 1;
            const std::uint64_t last = ((highest / five) - 1) | 1;
            for (std::uint64_t m : {first, (first + last) / 2 | 1, last}) {
                if (m * five >= lowest && m * five <= highest)
                    ties.push_back(std::ldexp(static_cast<long double>(m), q - 1));
            }
        } else {
            for (std::uint64_t odd :
                 {lowest, std::uint64_t{1234567890123455}, highest - 2, highest})
                ties.push_back(std::ldexp(static_cast<long double>(odd * five), q - 1));
        }
    }
    return ties;
}

TEST(FifteenDigits, RoundsHalfUnitsToEvenAsPrintfDoes) {
    const std::vector<long double> ties = HalfUnits();
    ASSERT_GT(ties.size(), 70U);
    // 1.000030517578125 = 32769 / 2^15 is one of the kind.
    EXPECT_EQ(Fast(32769.0L / 32768), "1.00003051757812");
    for (long double tie : ties) {
        for (long double v : {tie, std::nextafter(tie, 0.0L), std::nextafter(tie, 2 * tie)}) {
            EXPECT_EQ(Fast(v), Printf(v)) << Printf(v);
            EXPECT_EQ(Fast(-v), Printf(-v)) << Printf(-v);
            // The exact fallback on its own: its digits are printf's "%.14Le".
            std::uint64_t mantissa = 0;
            std::memcpy(&mantissa, &v, 8);
            int binaryExponent = 0;
            std::frexp(v, &binaryExponent);
            const TFifteenDigitDecimal exact = ExactFifteenDigits(mantissa, binaryExponent - 64);
            char expected[64];
            std::snprintf(expected, sizeof expected, "%.14Le", v);
            char got[64];
            std::snprintf(got, sizeof got, "%llu.%014llue%+03d",
                          static_cast<unsigned long long>(exact.digits / 100000000000000ULL),
                          static_cast<unsigned long long>(exact.digits % 100000000000000ULL),
                          exact.exponent);
            EXPECT_EQ(std::string(got), std::string(expected));
        }
    }
}

} // namespace
} // namespace tervan
