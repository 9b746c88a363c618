#pragma once

#include <string>

namespace tervan::bench {

// A simulator output as the shipped adapter writes it, for timing the
// reader: heading, titles, an empty line and 16,380 rows of 16-digit numbers
// at least two spaces apart (the same rows on every call), then the
// messages' heading.
std::string SyntheticOutput(int columns);

} // namespace tervan::bench
