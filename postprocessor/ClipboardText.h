#pragma once

#include "postprocessor/GraphData.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tervan {

// The text a graph window copies to the clipboard: one line per row, its x
// value and every graph's value (shown or not) in the scientific form of
// FormatNumber without leading spaces, separated by tabs, each line ending in
// CR LF.
std::string ClipboardText(const TGraphData& data);

// The classic refusal: rows x (graphs + 1) x (digits + 9) above 65500 bytes is
// "Too many points to convert !". Only this decides the refusal; the text
// itself takes what it needs.
bool ClipboardTooLarge(std::size_t rowCount, std::uint16_t graphCount, std::uint16_t digits);

} // namespace tervan
