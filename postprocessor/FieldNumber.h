#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tervan {

// Converts one field of a data line: an optional sign, digits with an optional
// decimal point (at least one digit in all), an optional exponent "E" or "e"
// with an optional sign and at least one digit; the whole field must be used.
// Not locale-dependent. A value beyond the range of long double does not
// convert; one too small for it becomes 0.
bool ConvertField(std::string_view field, long double& value);

// The number at the start of a text, read as far as it goes: whether there is
// one, how many characters it takes and where its exponent letter stands
// (npos when it has none); FieldValue gives its value. ConvertField accepts a
// field exactly when the number takes all of it. Bytes from lowest up to end
// may be read.
struct TFieldScan {
    bool number = false;
    std::size_t length = 0;
    std::size_t exponentLetter = std::string_view::npos;
    // The value is mantissa x 10^scale, unless it was converted the slow way.
    std::int64_t mantissa = 0;
    int scale = 0;
    bool converted = false;
    long double value = 0;
};
TFieldScan ScanField(const char* text, const char* end, const char* lowest);

// Powers of ten 10^0 ... 10^400: exact up to 10^27 (5^27 < 2^64), the
// nearest long double above. Built on first use, so that a program that
// reads no numbers does not pay for it at start-up.
struct TPowersOfTen {
    static constexpr int kCount = 401;
    TPowersOfTen();
    long double operator[](int i) const { return p[i]; }
    long double p[kCount];
};
inline const TPowersOfTen& PowersOfTen() {
    static const TPowersOfTen table;
    return table;
}

// The value of a scanned number. With at most 18 digits and a scale within
// 27 it is the nearest long double; further out within one unit of the last
// place.
inline long double FieldValue(const TFieldScan& scan) {
    if (scan.converted)
        return scan.value;
    // Within the exact powers both operands are exact, so the one operation
    // rounds correctly.
    const auto m = static_cast<long double>(scan.mantissa);
    const TPowersOfTen& powers = PowersOfTen();
    return scan.scale >= 0 ? m * powers[scan.scale] : m / powers[-scan.scale];
}

} // namespace tervan
