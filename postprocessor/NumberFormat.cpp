/*
 * Writes numbers as text for display and finds the powers of ten around a value. ScientificForm
 * builds its padded text from the mantissa and exponent that Split takes apart. FormatNumber
 * starts from that text and reads the rounded exponent out of it to choose between fixed notation
 * and a shortened scientific one.
 */
#include "postprocessor/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace tervan {

namespace {

constexpr long double kLowestPower = 1E-30L;

struct Scientific {
    std::string mantissa; // "d.ddd" without sign
    int exponent = 0;
};

// to_chars writes a lower-case "e" and at least two exponent digits, so the parts are separated
// here and the caller pads the exponent.
Scientific Split(long double magnitude, int decimals) {
    char buf[128];
    auto r =
        std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, decimals);
    std::string text(buf, r.ptr);
    Scientific s;
    std::size_t e = text.find('e');
    s.mantissa = text.substr(0, e);
    if (e != std::string::npos)
        s.exponent = std::atoi(text.c_str() + e + 1);
    return s;
}

std::string NonFinite(long double v) {
    if (std::isnan(v))
        return "NAN";
    return v < 0 ? "-INF" : "INF";
}

std::string PadLeft(std::string text, std::size_t width) {
    if (text.size() < width)
        text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace

std::string ScientificForm(long double v, std::uint16_t digits) {
    const std::size_t width = std::size_t{digits} + 6;
    if (!std::isfinite(v))
        return PadLeft(NonFinite(v), width);
    if (v == 0)
        v = 0; // no "-0"
    // With digits 10 the width is 16 and this gives 7 decimals: sign, digit, point, 7 decimals, E,
    // sign and 4 exponent digits fill it exactly.
    int decimals = std::max(static_cast<int>(digits) + 6 - 9, 1);
    Scientific s = Split(std::fabs(v), decimals);
    std::string exponent = std::to_string(std::abs(s.exponent));
    if (exponent.size() < 4)
        exponent.insert(0, 4 - exponent.size(), '0');
    std::string text =
        (std::signbit(v) ? "-" : " ") + s.mantissa + "E" + (s.exponent < 0 ? "-" : "+") + exponent;
    return PadLeft(std::move(text), width);
}

std::string FormatNumber(long double v, std::uint16_t digits) {
    std::string text = ScientificForm(v, digits);
    if (!std::isfinite(v))
        return text.substr(text.find_first_not_of(' '));
    if (v == 0)
        v = 0;
    std::size_t e = text.rfind('E');
    int exponent = std::abs(std::atoi(text.c_str() + e + 1));
    char buf[512];
    // Starting as an error makes a skipped conversion and one too long for buf take the same
    // scientific branch below.
    std::to_chars_result fixed{buf, std::errc::value_too_large};
    if (exponent < digits)
        fixed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed,
                              static_cast<int>(digits));
    if (fixed.ec == std::errc()) {
        text.assign(buf, fixed.ptr);
        if (text.find('.') != std::string::npos) {
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.')
                text.pop_back();
        }
    } else {
        // E+0012 becomes E+12; the last digit stays.
        std::size_t first = e + 2;
        // For E+0000 the search finds no other digit, and the limit keeps one zero, giving E+0.
        std::size_t keep = std::min(text.find_first_not_of('0', first), text.size() - 1);
        text.erase(first, keep - first);
    }
    std::size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

long double FloorPow10(long double v) {
    if (!(v > 0))
        return kLowestPower;
    long double p = 1;
    if (v >= 1) {
        while (v > p && std::isfinite(p))
            p *= 10;
        // 250 climbs to 1000 and steps back to 100, while 100 stops at 100 itself and is kept.
        if (v < p)
            p /= 10;
    } else {
        while (v < p)
            p /= 10;
    }
    return p;
}

long double CeilPow10(long double v) {
    if (!(v > 0))
        return kLowestPower;
    long double p = 1;
    if (v >= 1) {
        while (v > p && std::isfinite(p))
            p *= 10;
    } else {
        while (v < p)
            p /= 10;
        // 0.02 falls to 0.01, which lies below it, so one step up gives 0.1.
        if (v > p)
            p *= 10;
    }
    return p;
}

} // namespace tervan
