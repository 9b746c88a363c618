// The fast "%.15Lg": every value must come out as printf writes it.

#include "postprocessor/FifteenDigits.h"
#include "postprocessor/FieldNumber.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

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

} // namespace
} // namespace tervan
