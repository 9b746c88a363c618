/*
 * Builds the text in memory, row by row, with values from a generator that starts at a fixed seed,
 * so timings of different runs compare.
 */
#include "bench/support/SyntheticOutput.h"

#include <cmath>
#include <cstdio>

namespace tervan::bench {

std::string SyntheticOutput(int columns) {
    std::string text = "****     TRANSIENT ANALYSIS\nTIME";
    for (int k = 1; k <= columns; ++k)
        text += "  V(" + std::to_string(k) + ")";
    text += "\n\n";
    unsigned seed = 12345;
    char buffer[64];
    for (int r = 0; r < 16380; ++r) {
        std::snprintf(buffer, sizeof buffer, "%22.15e", r * 1E-6);
        text += buffer;
        for (int k = 0; k < columns; ++k) {
            seed = seed * 1103515245U + 12345U;
            // The shifted seed gives 24 bits, hence a fraction from -0.5 to just under 0.5; the
            // power runs from 10^-9 to 10^3.
            const double v = (static_cast<double>(seed >> 8) / 16777216.0 - 0.5) *
                             std::pow(10.0, static_cast<int>(seed % 13) - 9);
            std::snprintf(buffer, sizeof buffer, "  %22.15e", v);
            text += buffer;
        }
        text += '\n';
    }
    return text + "\n****     SIMULATOR MESSAGES\n";
}

} // namespace tervan::bench
