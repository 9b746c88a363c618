#pragma once

#include <string>
#include <vector>

namespace tervan::peers {

// The median of the values, 0 when there are none.
double Median(std::vector<double> v);

// v with digits decimals.
std::string Fixed(double v, int digits);

} // namespace tervan::peers
