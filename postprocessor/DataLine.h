#pragma once

#include "postprocessor/GraphData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tervan {

// Fields of a normalised line are cut apart by this character.
inline constexpr char kFieldSeparator = '\0';

// A line made ready for ParseNormalisedLine: three separators appended,
// leading spaces and tabs removed; in a line with tabs every tab is a
// separator, otherwise every run of two or more spaces is one; then every
// other space is deleted.
std::string NormaliseLine(std::string_view line);
void NormaliseLine(std::string_view line, std::string& out);

// What the fields of one data line gave: their values (as many as a row
// keeps), their number and the number width they set. The width only ever
// falls: it starts where the caller sets it.
struct TLineFields {
    long double values[TGraphData::kMaxGraphs + 1];
    std::size_t count = 0;
    std::uint16_t digits = 0xFFFF;

    // The values a row keeps of them.
    std::size_t Kept() const {
        return count < TGraphData::kMaxGraphs + 1 ? count : TGraphData::kMaxGraphs + 1;
    }
};

// Reads a normalised line as a data line: true with its fields when every
// field (after the first, when that is skipped) is a number.
bool ParseNormalisedLine(std::string_view normalised, bool skipFirstColumn, TLineFields& fields);

// Reads a line as the file holds it: the common shape (no tabs, numbers two
// or more spaces apart) directly, anything else normalised into scratch
// first. Gives what NormaliseLine and ParseNormalisedLine give. Depends on
// nothing but its arguments, so lines may be read on several threads.
bool ParseDataLine(std::string_view line, bool skipFirstColumn, TLineFields& fields,
                   std::string& scratch);

} // namespace tervan
