#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tervan {

// A header layout describes the lines that precede a table in the simulator
// output: lines separated by CR LF, each made of literals and the markers
// "\VAR" (any text) and "\TITLES" (any text, and the line of the column
// titles), written in any case. A backslash that does not start a marker is
// an ordinary character.

// Only this many characters of a layout are used.
inline constexpr std::size_t kMaxLayoutLength = 255;

// The number of CR characters, plus one unless the layout ends with LF.
std::size_t LayoutLineCount(std::string_view layout);

// Line i (1-based) without its line end; empty when there is no such line.
std::string LayoutLine(std::string_view layout, std::size_t i);

// The length of the marker that starts text ("\VAR" 4, "\TITLES" 7), or 0.
std::size_t MarkerLength(std::string_view text);

// True when the layout, compared without regard to case, holds "\TITLES".
bool HasTitlesMarker(std::string_view layout);

// Whether a file line matches a layout line. A line without markers must
// equal the file line; otherwise the literals must appear in the file line in
// order, and nothing may follow the last literal unless a marker ends the
// layout line.
bool MatchLayoutLine(std::string_view layoutLine, std::string_view fileLine);

} // namespace tervan
