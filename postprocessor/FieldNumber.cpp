#include "postprocessor/FieldNumber.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

namespace tervan {

namespace {

// Powers of ten that long double holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 27;

constexpr std::array<long double, kExactPowers + 1> MakePowers() {
    std::array<long double, kExactPowers + 1> p{};
    p[0] = 1.0L;
    for (int i = 1; i <= kExactPowers; ++i)
        p[static_cast<std::size_t>(i)] = p[static_cast<std::size_t>(i - 1)] * 10.0L;
    return p;
}

constexpr std::array<long double, kExactPowers + 1> kPowers = MakePowers();

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The slow, exact way, for long mantissas and large exponents.
bool ConvertExactly(std::string_view field, bool negative, long scale, long double& value) {
    if (!field.empty() && (field[0] == '+' || field[0] == '-'))
        field.remove_prefix(1);
    long double v = 0;
    auto r = std::from_chars(field.data(), field.data() + field.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (scale > 0)
            return false;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != field.data() + field.size()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

bool ConvertField(std::string_view f, long double& value) {
    const std::size_t n = f.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (f[i] == '+' || f[i] == '-')) {
        negative = f[i] == '-';
        ++i;
    }
    std::uint64_t mantissa = 0;
    int significant = 0;
    long scale = 0;
    bool dropped = false; // a non-zero digit did not fit the mantissa
    bool anyDigit = false;
    for (; i < n && IsDigit(f[i]); ++i) {
        anyDigit = true;
        int d = f[i] - '0';
        if (significant < 19) {
            if (mantissa != 0 || d != 0) {
                mantissa = mantissa * 10 + static_cast<std::uint64_t>(d);
                ++significant;
            }
        } else {
            ++scale;
            dropped |= d != 0;
        }
    }
    if (i < n && f[i] == '.') {
        for (++i; i < n && IsDigit(f[i]); ++i) {
            anyDigit = true;
            int d = f[i] - '0';
            if (significant < 19) {
                --scale;
                if (mantissa != 0 || d != 0) {
                    mantissa = mantissa * 10 + static_cast<std::uint64_t>(d);
                    ++significant;
                }
            } else {
                dropped |= d != 0;
            }
        }
    }
    if (!anyDigit)
        return false;
    if (i < n && (f[i] == 'e' || f[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (f[i] == '+' || f[i] == '-')) {
            expNegative = f[i] == '-';
            ++i;
        }
        if (i == n || !IsDigit(f[i]))
            return false;
        long exponent = 0;
        for (; i < n && IsDigit(f[i]); ++i) {
            if (exponent < 1000000)
                exponent = exponent * 10 + (f[i] - '0');
        }
        scale += expNegative ? -exponent : exponent;
    }
    if (i != n)
        return false;
    if (mantissa == 0) {
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    if (dropped || scale > kExactPowers || scale < -kExactPowers)
        return ConvertExactly(f, negative, scale + significant, value);
    // Both operands are exact, so the one operation rounds correctly.
    long double v = static_cast<long double>(mantissa);
    v = scale >= 0 ? v * kPowers[static_cast<std::size_t>(scale)]
                   : v / kPowers[static_cast<std::size_t>(-scale)];
    value = negative ? -v : v;
    return true;
}

} // namespace tervan
