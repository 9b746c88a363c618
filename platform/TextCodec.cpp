#include "platform/TextCodec.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace tervan {

namespace {

// Windows-1252 code points of bytes 0x80..0x9F; 0 where the code page has a
// hole (those bytes map to the C1 control of the same value).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the valid UTF-8 sequence at i, or 0 when there is none.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80)
        return 1;
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size())
        return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static constexpr std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// Where the first byte that does not start a valid sequence stands, or npos.
std::size_t FirstInvalid(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Text is mostly ASCII: sixteen bytes at a time while they all are.
        if (std::uint64_t word[2] = {}; i + sizeof word <= bytes.size()) {
            std::memcpy(word, bytes.data() + i, sizeof word);
            if (((word[0] | word[1]) & 0x8080808080808080u) == 0) {
                i += sizeof word;
                continue;
            }
        }
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = Utf8SequenceLength(bytes, i);
        if (n == 0)
            return i;
        i += n;
    }
    return std::string_view::npos;
}

// The bytes decoded, the first invalid one standing at from: valid runs are
// copied whole, every other byte becomes its Windows-1252 character.
std::string DecodeFrom(std::string_view bytes, std::size_t from) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    out.append(bytes.substr(0, from));
    std::size_t start = from; // of the run not yet copied
    for (std::size_t i = from; i < bytes.size();) {
        auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t n = c < 0x80 ? 1 : Utf8SequenceLength(bytes, i);
        if (n > 0) {
            i += n;
            continue;
        }
        out.append(bytes.substr(start, i - start));
        std::uint32_t cp = c;
        if (c >= 0x80 && c <= 0x9F && kCp1252High[c - 0x80] != 0)
            cp = kCp1252High[c - 0x80];
        AppendUtf8(out, cp);
        start = ++i;
    }
    out.append(bytes.substr(start));
    return out;
}

} // namespace

bool IsValidUtf8(std::string_view bytes) {
    return FirstInvalid(bytes) == std::string_view::npos;
}

std::string DecodeText(std::string_view bytes) {
    const std::size_t from = FirstInvalid(bytes);
    return from == std::string_view::npos ? std::string(bytes) : DecodeFrom(bytes, from);
}

std::string DecodeOwnedText(std::string&& bytes) {
    const std::size_t from = FirstInvalid(bytes);
    return from == std::string_view::npos ? std::move(bytes) : DecodeFrom(bytes, from);
}

} // namespace tervan
