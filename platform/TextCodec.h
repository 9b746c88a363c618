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

// True when every byte is ASCII (so valid UTF-8): the quick check for the
// short names and values of a design file.
inline bool IsAscii(std::string_view bytes) {
    unsigned char any = 0;
    for (char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

} // namespace tervan
