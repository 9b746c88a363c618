#pragma once

#include <string>
#include <string_view>

namespace tervan {

// Files hold bytes. Text is written as UTF-8; on reading, every byte sequence
// that is not valid UTF-8 is taken as Windows-1252, so files from the old
// platform still read. The result is always valid UTF-8.
std::string DecodeText(std::string_view bytes);
// The same, taking over valid bytes without a copy.
std::string DecodeOwnedText(std::string&& bytes);

// True when the bytes are valid UTF-8 as they stand.
bool IsValidUtf8(std::string_view bytes);

} // namespace tervan
