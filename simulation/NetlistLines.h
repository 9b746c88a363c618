#pragma once

#include "library/ComponentDef.h"
#include "model/AnalysisSettings.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tervan {

// The texts of single netlist lines, without their line end. Texts taken from
// a design pass through NetlistText, so nothing a design holds can end a line
// early and smuggle a simulator command into the netlist.

// The text with every control character (a line break among them) written as
// a space.
std::string NetlistText(std::string_view text);
void AppendNetlistText(std::string& out, std::string_view text);

// The same written at out, which has room for text.size() bytes; the end of
// what was written.
inline char* PutNetlistText(char* out, std::string_view text) {
    // By byte: the byte as a netlist holds it.
    static constexpr auto kNetlistChars = [] {
        std::array<char, 256> chars{};
        for (int c = 0; c < 256; ++c)
            chars[c] = c < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c);
        return chars;
    }();
    for (char c : text)
        *out++ = kNetlistChars[static_cast<unsigned char>(c)];
    return out;
}

// " n1 n2 ...": a space before each node number.
std::string PinList(const std::vector<std::uint16_t>& nodes);
void AppendPinList(std::string& out, std::span<const std::uint16_t> nodes);
// The most a node takes in a pin list: a space and five digits.
inline constexpr std::size_t kMaxPinLength = 6;

// The decimal digits of a node number written at out; the end of them. A
// netlist is mostly node numbers of a few digits: this writes them two at a
// time from a table, inline in the line's loop.
inline char* PutNodeNumber(char* out, std::uint16_t number) {
    static constexpr char kPairs[] = "00010203040506070809"
                                     "10111213141516171819"
                                     "20212223242526272829"
                                     "30313233343536373839"
                                     "40414243444546474849"
                                     "50515253545556575859"
                                     "60616263646566676869"
                                     "70717273747576777879"
                                     "80818283848586878889"
                                     "90919293949596979899";
    unsigned n = number;
    char* const end = out + (n < 10 ? 1 : n < 100 ? 2 : n < 1000 ? 3 : n < 10000 ? 4 : 5);
    char* at = end;
    for (; n >= 100; n /= 100) {
        const unsigned pair = 2 * (n % 100);
        *--at = kPairs[pair + 1];
        *--at = kPairs[pair];
    }
    if (n >= 10) {
        *--at = kPairs[2 * n + 1];
        *--at = kPairs[2 * n];
    } else {
        *--at = static_cast<char>('0' + n);
    }
    return end;
}

// The pin list written at out, which has room for kMaxPinLength bytes a node.
inline char* PutPinList(char* out, std::span<const std::uint16_t> nodes) {
    for (std::uint16_t n : nodes) {
        *out++ = ' ';
        out = PutNodeNumber(out, n);
    }
    return out;
}

// True for the "<none>" entry of a model or circuit list (any case).
bool IsNoneName(std::string_view value);

// A component's line: its name, then its definition text from the second
// character on, upper-cased, with \nodes replaced by the pin list and each
// \value, \string, \model or \circuit reference by the next value (with its
// parameter's prefix and suffix; nothing for a value that is none or
// "<none>"). values[j] belongs to params[j].
std::string ComponentLine(std::string_view name, std::string_view defText,
                          const std::vector<TParamDef>& params,
                          const std::vector<std::optional<std::string>>& values,
                          const std::vector<std::uint16_t>& nodes);
// The same line appended to out: the converter builds the netlist in one
// string without a temporary per line.
void AppendComponentLine(std::string& out, std::string_view name, std::string_view defText,
                         const std::vector<TParamDef>& params,
                         const std::vector<std::optional<std::string>>& values,
                         std::span<const std::uint16_t> nodes);

// An ammeter's zero-volt source: name, pin list, " 0".
std::string AmmeterLine(std::string_view name, const std::vector<std::uint16_t>& nodes);
void AppendAmmeterLine(std::string& out, std::string_view name,
                       std::span<const std::uint16_t> nodes);
// The most an ammeter's line takes after its name, and that part of the
// line written at out, which has that room.
inline std::size_t AmmeterLineRoom(std::size_t nodes) {
    return 1 + kMaxPinLength * nodes + 2;
}
char* PutAmmeterNodes(char* out, std::span<const std::uint16_t> nodes);

// The .PRINT item of a meter on nodes a and b with the given mode, or empty
// when the meter reports nothing (both pins on one node, unknown mode).
// Voltage modes 0..5 name the nodes, current modes 6..11 the ammeter.
std::string PrintItem(std::uint8_t mode, std::uint16_t a, std::uint16_t b, std::string_view name);

// " AC", " DC" or " TRAN" after ".PRINT" for the enabled analysis.
std::string PrintKeyword(const TAnalysisSettings& analyses);

// The analysis line of the enabled analysis (AC first, then DC, then
// transient); sourceName is the DC source component's name.
std::string AnalysisLine(const TAnalysisSettings& analyses, std::string_view sourceName);

} // namespace tervan
