/*
 * Two stateless helpers: one picks the middle of sorted values, the other prints a number as text.
 */
#include "bench/peers/Figures.h"

#include <algorithm>
#include <cstdio>

namespace tervan::peers {

double Median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    // For 1, 2, 4, 9, m is 2 and the result is (2 + 4) / 2 = 3.
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

std::string Fixed(double v, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

} // namespace tervan::peers
