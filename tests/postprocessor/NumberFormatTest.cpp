/*
 * Pins down how numbers become text for axis labels and the clipboard, and which powers of ten
 * enclose a value. FormatNumber switches to an exponent when a value is too large or too small for
 * Digits, while ScientificForm writes one with four digits for any value. ClipboardText joins
 * values in the scientific form into lines, and ClipboardTooLarge estimates from the counts alone
 * whether the text would fit.
 */
#include "postprocessor/NumberFormat.h"
#include "postprocessor/ClipboardText.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

TEST(NumberFormatTest, FormatNumberGivesFixedOrScientificForm) {
    struct Case {
        long double v;
        std::uint16_t digits;
        const char* expected;
    };
    // In scientific form a value has Digits - 2 significant digits: eight for 10, four for 6.
    // Negative zero loses its sign.
    const Case cases[] = {
        {0.001L, 10, "0.001"},
        {1234.5678L, 10, "1234.5678"},
        {1E-12L, 10, "1.0000000E-12"},
        {0, 10, "0"},
        {-0.0L, 10, "0"},
        {-2.5L, 10, "-2.5"},
        {1E10L, 10, "1.0000000E+10"},   // exponent equal to Digits: scientific
        {9.9E9L, 10, "9900000000"},     // below: fixed
        {1E100L, 10, "1.0000000E+100"}, // only leading exponent zeros go
        {1.5E-7L, 6, "1.500E-7"},       // Digits 6: four significant digits
        {123.25L, 6, "123.25"},
        {-4.7E-3L, 6, "-0.0047"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.v, c.digits), c.expected) << static_cast<double>(c.v);
}

TEST(NumberFormatTest, ScientificFormHasWidthDigitsPlusSix) {
    // One place for the sign, then the mantissa, then six for the exponent: 1 + 9 + 6 = 16
    // characters for Digits 10.
    EXPECT_EQ(ScientificForm(1E-12L, 10), " 1.0000000E-0012");
    EXPECT_EQ(ScientificForm(-123456.0L, 10), "-1.2345600E+0005");
    EXPECT_EQ(ScientificForm(0.5L, 6), " 5.000E-0001");
    // Too narrow for the digits: at least two significant digits, no padding.
    EXPECT_EQ(ScientificForm(2.24L, 1), " 2.2E+0000");
    EXPECT_EQ(ScientificForm(3.0L, 20), " 3.00000000000000000E+0000");
    EXPECT_EQ(ScientificForm(42.0L, 4), " 4.2E+0001");
}

TEST(NumberFormatTest, PowersOfTenAroundAValue) {
    struct Case {
        long double v, floor, ceil;
    };
    // A power of ten is its own floor and ceiling. Zero and negative values have no logarithm and
    // give the lower limit 1E-30 on both sides.
    const Case cases[] = {
        {2, 1, 10},
        {300, 100, 1000},
        {1, 1, 1},
        {100, 100, 100},
        {0.5L, 0.1L, 1},
        {1E-3L, 1E-3L, 1E-3L},
        {0.002L, 1E-3L, 1E-2L},
        {1E-30L, 1E-30L, 1E-30L},
        {0, 1E-30L, 1E-30L},
        {-5, 1E-30L, 1E-30L},
    };
    for (const Case& c : cases) {
        // The powers are built by repeated multiplication as the axis does,
        // so compare with a relative tolerance.
        EXPECT_NEAR(static_cast<double>(FloorPow10(c.v) / c.floor), 1.0, 1E-15)
            << static_cast<double>(c.v);
        EXPECT_NEAR(static_cast<double>(CeilPow10(c.v) / c.ceil), 1.0, 1E-15)
            << static_cast<double>(c.v);
    }
}

TEST(NumberFormatTest, ClipboardTextHasEveryValueInScientificForm) {
    TGraphData data;
    data.Digits = 6;
    data.GraphCount = 2;
    data.Visible = 1; // graph 2 hidden, still copied
    data.Rows.push_back(TRealCollection({0, 0, 5}));
    data.Rows.push_back(TRealCollection({1E-4L, 0.1234L, -4.876L}));
    // The leading blank of a positive number is left out, and tabs part the columns, x included.
    EXPECT_EQ(ClipboardText(data), "0.000E+0000\t0.000E+0000\t5.000E+0000\r\n"
                                   "1.000E-0004\t1.234E-0001\t-4.876E+0000\r\n");
}

TEST(NumberFormatTest, ClipboardRefusesMoreThan65500Bytes) {
    EXPECT_FALSE(ClipboardTooLarge(500, 2, 6)); // 500 x 3 x 15 = 22 500
    // x counts as a column too: 2000 x 3 x 15.
    EXPECT_TRUE(ClipboardTooLarge(2000, 2, 6)); // 90 000
    EXPECT_FALSE(ClipboardTooLarge(0, 32, 10));
}

} // namespace
} // namespace tervan
