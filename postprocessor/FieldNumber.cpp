#include "postprocessor/FieldNumber.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

namespace tervan {

using namespace field_number_detail;

namespace {

constexpr int kExactPowers = 27;
constexpr int kTablePowers = TPowersOfTen::kCount - 1;

} // namespace

TPowersOfTen::TPowersOfTen() : p{} {
    p[0] = 1.0L;
    for (int i = 1; i <= kTablePowers; ++i) {
        if (i <= kExactPowers) {
            p[i] = p[i - 1] * 10.0L;
        } else {
            std::string text = "1e" + std::to_string(i);
            std::from_chars(text.data(), text.data() + text.size(), p[i]);
        }
    }
}

namespace {

// Where the digits starting at p end: eight bytes at a time, the first byte
// that is not a digit found from its bit pattern.
const char* DigitsEnd(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
        const std::uint64_t w = Load8(p);
        const std::uint64_t nonDigit =
            ((w & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL) |
            (((w + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL);
        if (nonDigit != 0)
            return p + std::countr_zero(nonDigit) / 8;
    }
    while (p != end && IsDigit(*p))
        ++p;
    return p;
}

constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// acc followed by the digits from p to end. A last group of fewer than eight
// digits (four or more) is read as the word that ends with it, the bytes
// before it turned into "0", when that word lies at or after lowest.
std::uint64_t Accumulate(const char* p, const char* end, const char* lowest, std::uint64_t acc) {
    for (; end - p >= 8; p += 8)
        acc = acc * 100000000ULL + EightDigitsValue(Load8(p));
    const auto tail = static_cast<unsigned>(end - p);
    if (tail == 0)
        return acc;
    if (tail >= 4 && end - lowest >= 8) {
        const std::uint64_t keepLow = (std::uint64_t{1} << (8 * (8 - tail))) - 1;
        const std::uint64_t w = (Load8(end - 8) & ~keepLow) | (0x3030303030303030ULL & keepLow);
        return acc * kTens[tail] + EightDigitsValue(w);
    }
    for (; p != end; ++p)
        acc = acc * 10 + static_cast<std::uint64_t>(*p - '0');
    return acc;
}

// The slow way, for long mantissas and exponents beyond the table.
// magnitude is the decimal exponent of the value, about.
bool ConvertSlowly(std::string_view field, bool negative, long magnitude, long double& value) {
    if (!field.empty() && (field[0] == '+' || field[0] == '-'))
        field.remove_prefix(1);
    long double v = 0;
    auto r = std::from_chars(field.data(), field.data() + field.size(), v);
    if (r.ec == std::errc::result_out_of_range) {
        if (magnitude > 0)
            return false;
        v = 0;
    } else if (r.ec != std::errc() || r.ptr != field.data() + field.size()) {
        return false;
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

TFieldScan ScanFieldInGeneral(const char* p, const char* end, const char* lowest) {
    TFieldScan scan;
    const char* const begin = p;
    // Signs without branches: in a table they come in no predictable order.
    const bool negative = p != end && *p == '-';
    p += p != end && (*p == '+' || *p == '-');
    const char* intStart = p;
    p = DigitsEnd(p, end);
    const char* intEnd = p;
    const char* fracStart = p;
    const char* fracEnd = p;
    if (p != end && *p == '.') {
        fracStart = p + 1;
        p = fracEnd = DigitsEnd(fracStart, end);
    }
    if (intEnd == intStart && fracEnd == fracStart)
        return scan;
    long exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E')) {
        const char* letter = p++;
        const bool expNegative = p != end && *p == '-';
        p += p != end && (*p == '+' || *p == '-');
        if (p == end || !IsDigit(*p))
            return scan; // an exponent letter without an exponent
        for (; p != end && IsDigit(*p); ++p) {
            if (exponent < 1000000)
                exponent = exponent * 10 + (*p - '0');
        }
        if (expNegative)
            exponent = -exponent;
        scan.exponentLetter = static_cast<std::size_t>(letter - begin);
    }
    scan.length = static_cast<std::size_t>(p - begin);

    // Leading zeros carry no digits of the value.
    const char* a = intStart;
    while (a != intEnd && *a == '0')
        ++a;
    const char* b = fracStart;
    if (a == intEnd) {
        while (b != fracEnd && *b == '0')
            ++b;
    }
    const std::size_t significant = static_cast<std::size_t>((intEnd - a) + (fracEnd - b));
    const long scale = exponent - static_cast<long>(fracEnd - fracStart);
    if (significant == 0) {
        scan.converted = true;
        scan.value = negative ? -0.0L : 0.0L;
    } else if (significant > 18 || scale > kTablePowers || scale < -kTablePowers) {
        scan.converted = true;
        if (!ConvertSlowly(std::string_view(begin, scan.length), negative,
                           scale + static_cast<long>(significant), scan.value))
            return scan;
    } else {
        // At most 18 digits: the sign goes on the integer.
        const auto m = static_cast<std::int64_t>(
            Accumulate(b, fracEnd, lowest, Accumulate(a, intEnd, lowest, 0)));
        scan.mantissa = negative ? -m : m;
        scan.scale = static_cast<int>(scale);
    }
    scan.number = true;
    return scan;
}

bool ConvertField(std::string_view field, long double& value) {
    TFieldScan scan = ScanField(field.data(), field.data() + field.size(), field.data());
    if (!scan.number || scan.length != field.size())
        return false;
    value = FieldValue(scan);
    return true;
}

} // namespace tervan
