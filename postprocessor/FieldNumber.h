#pragma once

#include <string_view>

namespace tervan {

// Converts one field of a data line: an optional sign, digits with an optional
// decimal point (at least one digit in all), an optional exponent "E" or "e"
// with an optional sign and at least one digit; the whole field must be used.
// Not locale-dependent. A value beyond the range of long double does not
// convert; one too small for it becomes 0.
bool ConvertField(std::string_view field, long double& value);

} // namespace tervan
