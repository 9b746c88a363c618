#pragma once

#include <cstdint>

namespace tervan {

// Stores m / 10^k (m nonzero, |m| < 10^18, 1 <= k <= 400) into out exactly as
// the x87 division of m by the long double power 10^k of TPowersOfTen rounds
// it, in integer arithmetic: the mantissa times a 128-bit reciprocal of the
// power's mantissa, whose error is far below what decides the rounding. The
// few quotients next to a half unit are divided by the x87 unit itself. The
// value is written as bytes, never loaded into an x87 register.
void StoreQuotientByPowerOfTen(std::int64_t m, int k, long double& out);

} // namespace tervan
