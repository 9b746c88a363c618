#pragma once

#include <cstdint>
#include <string>

namespace tervan {

// The program's string table: the texts the printing code reports with
// (32512 ... 32519). An unknown id gives the empty text.
std::string LoadResourceString(std::uint16_t id);

} // namespace tervan
