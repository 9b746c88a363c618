// The short way for the simulator's numbers must give exactly what the
// general way gives: the same length, exponent letter and value.

#include "postprocessor/FieldNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace tervan {
namespace {

void ExpectSameScan(const std::string& text) {
    // At the line's end, and followed by more text as a field is in a line
    // (the short way reads whole words when the line goes on far enough).
    for (const char* tail : {"", "  7", "  1.234567890123456e-07"}) {
        const std::string line = text + tail;
        const char* end = line.data() + line.size();
        const TFieldScan a = ScanField(line.data(), end, line.data());
        const TFieldScan b = ScanFieldInGeneral(line.data(), end, line.data());
        ASSERT_EQ(a.number, b.number) << line;
        if (!a.number)
            continue;
        EXPECT_EQ(a.length, b.length) << line;
        EXPECT_EQ(a.exponentLetter, b.exponentLetter) << line;
        const long double va = FieldValue(a);
        const long double vb = FieldValue(b);
        EXPECT_TRUE(va == vb && std::signbit(va) == std::signbit(vb)) << line;
    }
}

TEST(FieldNumber, TheShortWayGivesWhatTheGeneralWayGives) {
    const char* cases[] = {
        "1.234567890123456e-07",  "-1.234567890123456e-07",  "+9.999999999999999E+99",
        "0.000000000000000e+00",  "-0.000000000000000e+00",  "0.000000000000001e-05",
        "1.000000000000000e+000", "1.000000000000000e-385",  "1.000000000000000e+386",
        "1.000000000000000e-386", "1.000000000000000e+4000", "1.000000000000000e-12345",
        "1.234567890123456e+",    "1.234567890123456e",      "1.23456789012345e-07",
        "1.2345678901234567e-07", "12.34567890123456e-07",   "1.234567890123456e07",
        "1.2345678901a3456e-07",  "1.234567890123456x-07",   "-.234567890123456e-07",
        "1,234567890123456e-07",  "1.234567890123456e-0",    "1.234567890123456e+3x",
        "1/234567890123456e-07",  "a.234567890123456e-07",   "1.234567890123456e,07",
        "1.234567890123456e*07",  "1.234567890123456f-07",   "1.234567890123456e-0x",
        "1.234567890123456e-07x", "1.23456789012345:e-07",   "1.234567890123456e-077",
    };
    for (const char* text : cases)
        ExpectSameScan(text);
    // The shipped adapter's numbers at every exponent.
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-420, 420);
    char text[64];
    for (int i = 0; i < 20000; ++i) {
        std::snprintf(text, sizeof text, "%.15e",
                      mantissa(random) * std::pow(10.0, exponent(random) % 300));
        ExpectSameScan(text);
    }
}

} // namespace
} // namespace tervan
