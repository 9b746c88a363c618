// m / 10^k in integer arithmetic must be the x87 division's quotient to the bit.

#include "postprocessor/DecimalQuotient.h"
#include "postprocessor/FieldNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

namespace tervan {
namespace {

void ExpectX87Quotient(std::int64_t m, int k) {
    const long double expected = static_cast<long double>(m) / PowersOfTen()[k];
    long double got = 1;
    StoreQuotientByPowerOfTen(m, k, got);
    EXPECT_EQ(std::memcmp(&got, &expected, 10), 0) << m << " / 10^" << k;
}

TEST(DecimalQuotient, IsTheX87Quotient) {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::int64_t> any(1, 999999999999999999);
    std::uniform_int_distribution<std::int64_t> sixteen(1000000000000000, 9999999999999999);
    std::uint64_t five = 1;
    for (int k = 1; k <= 400; ++k) {
        if (k <= 25)
            five *= 5;
        // The ends of the range, a quotient that is exact (j x 5^k over 2^k)
        // and the neighbours of exact ones, then random ones.
        for (std::int64_t m : {std::int64_t{1}, std::int64_t{7}, std::int64_t{999999999999999999},
                               std::int64_t{1000000000000000}})
            ExpectX87Quotient(m, k);
        if (k <= 25) {
            for (std::int64_t j : {std::int64_t{1}, std::int64_t{3}, std::int64_t{12345}}) {
                // Only products within the 18 digits a mantissa has.
                if (five > 999999999999999999U / static_cast<std::uint64_t>(j))
                    continue;
                const auto m = static_cast<std::int64_t>(five) * j;
                for (std::int64_t d : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}})
                    ExpectX87Quotient(m + d, k);
            }
        }
        for (int i = 0; i < 200; ++i) {
            ExpectX87Quotient(sixteen(random), k);
            ExpectX87Quotient(-any(random), k);
        }
    }
}

} // namespace
} // namespace tervan
