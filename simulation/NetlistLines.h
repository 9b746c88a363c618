#pragma once

#include "library/ComponentDef.h"
#include "model/AnalysisSettings.h"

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

// " n1 n2 ...": a space before each node number.
std::string PinList(const std::vector<std::uint16_t>& nodes);
void AppendPinList(std::string& out, std::span<const std::uint16_t> nodes);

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
