#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace tervan {

// Removes every "&" (the mnemonic marks of menu and control texts).
inline void StripAmpersands(std::string& text) {
    std::erase(text, '&');
}

// The text with the letters a to z in upper case; other bytes, those of other
// letters too, stay as they are.
inline std::string AsciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

inline std::int16_t Max(std::int16_t a, std::int16_t b) {
    return std::max(a, b);
}
inline std::int16_t Min(std::int16_t a, std::int16_t b) {
    return std::min(a, b);
}

} // namespace tervan
