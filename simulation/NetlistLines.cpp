/*
 * Builds the text of single netlist lines and hands it back without a line end. The
 * string-returning functions start an empty string and pass it to their Append counterparts, which
 * reserve the largest size the piece can take, write through a raw pointer and commit the end
 * actually reached. The .PRINT keyword and the analysis line are chosen from the same settings by
 * separate functions, so both must test the analyses in the same order.
 */
#include "simulation/NetlistLines.h"

#include "platform/Profile.h"
#include "simulation/ComponentLineTemplate.h"
#include "simulation/TextAppender.h"

namespace tervan {

// Cleaning replaces byte for byte, so text.size() is exactly the room needed.
void AppendNetlistText(std::string& out, std::string_view text) {
    TTextAppender appender(out);
    appender.Commit(PutNetlistText(appender.Room(text.size()), text));
}

std::string NetlistText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendNetlistText(out, text);
    return out;
}

void AppendPinList(std::string& out, std::span<const std::uint16_t> nodes) {
    TTextAppender appender(out);
    // Six bytes a node is an upper bound; Commit gets the real end, so short node numbers leave no
    // gap.
    appender.Commit(PutPinList(appender.Room(kMaxPinLength * nodes.size()), nodes));
}

std::string PinList(const std::vector<std::uint16_t>& nodes) {
    std::string out;
    AppendPinList(out, nodes);
    return out;
}

bool IsNoneName(std::string_view value) {
    return EqualsNoCase(value, "<none>");
}

void AppendComponentLine(std::string& line, std::string_view name, std::string_view defText,
                         const std::vector<TParamDef>& params,
                         const std::vector<std::optional<std::string>>& values,
                         std::span<const std::uint16_t> nodes) {
    // The views point into the strings of values, which must stay unchanged until the line is
    // appended.
    std::vector<std::optional<std::string_view>> views;
    views.reserve(values.size());
    for (const std::optional<std::string>& value : values)
        views.push_back(value ? std::optional<std::string_view>(*value) : std::nullopt);
    TTextAppender out(line);
    TComponentLineTemplate(defText, params).Append(out, name, views, nodes);
}

std::string ComponentLine(std::string_view name, std::string_view defText,
                          const std::vector<TParamDef>& params,
                          const std::vector<std::optional<std::string>>& values,
                          const std::vector<std::uint16_t>& nodes) {
    std::string line;
    AppendComponentLine(line, name, defText, params, values, nodes);
    return line;
}

// The list brings its own leading space, so two spaces precede the first node: nodes 3 and 12 give
// "  3 12 0".
char* PutAmmeterNodes(char* out, std::span<const std::uint16_t> nodes) {
    *out++ = ' ';
    out = PutPinList(out, nodes);
    *out++ = ' ';
    *out++ = '0';
    return out;
}

void AppendAmmeterLine(std::string& out, std::string_view name,
                       std::span<const std::uint16_t> nodes) {
    TTextAppender appender(out);
    // For "V1" on nodes 3 and 12 this reserves 2 + 15 = 17 bytes, of which 10 are used.
    char* at = appender.Room(name.size() + AmmeterLineRoom(nodes.size()));
    appender.Commit(PutAmmeterNodes(PutNetlistText(at, name), nodes));
}

std::string AmmeterLine(std::string_view name, const std::vector<std::uint16_t>& nodes) {
    std::string line;
    AppendAmmeterLine(line, name, nodes);
    return line;
}

std::string PrintItem(std::uint8_t mode, std::uint16_t a, std::uint16_t b, std::string_view name) {
    if (a == b)
        return {};
    static constexpr const char* voltage[] = {" V(", " VR(", " VI(", " VM(", " VP(", " VDB("};
    static constexpr const char* current[] = {" I(", " IR(", " II(", " IM(", " IP(", " IDB("};
    std::string item;
    if (mode <= 5) {
        item = voltage[mode];
        // Node 0 is left out: in mode 0, pins 3 and 7 give " V(3,7)", pins 3 and 0 give " V(3)".
        // Equal pins have already returned, so at least one is not 0.
        if (a != 0 && b != 0)
            item += std::to_string(a) + ',' + std::to_string(b);
        else
            item += std::to_string(a != 0 ? a : b);
    } else if (mode <= 11) {
        // Current modes start at 6, so mode 8 takes entry 2, " II(".
        item = current[mode - 6];
        AppendNetlistText(item, name);
    } else {
        return {};
    }
    item += ')';
    return item;
}

// With several analyses enabled the first one here wins, as in AnalysisLine; a different order
// would print results of an analysis that is not run.
std::string PrintKeyword(const TAnalysisSettings& analyses) {
    if (analyses.AC.Enabled)
        return " AC";
    if (analyses.DC.Enabled)
        return " DC";
    if (analyses.Tran.Enabled)
        return " TRAN";
    return {};
}

// Empty when nothing is enabled. sourceName is read only for DC, so it may be empty otherwise.
std::string AnalysisLine(const TAnalysisSettings& analyses, std::string_view sourceName) {
    std::string line;
    if (analyses.AC.Enabled) {
        const TACAnalysis& ac = analyses.AC;
        line = ".AC ";
        line += ac.SweepType == TACAnalysis::Octave   ? "OCT "
                : ac.SweepType == TACAnalysis::Decade ? "DEC "
                                                      : "LIN ";
        line += NetlistText(ac.Points) + ' ' + NetlistText(ac.StartFrequency) + ' ' +
                NetlistText(ac.StopFrequency);
    } else if (analyses.DC.Enabled) {
        const TDCAnalysis& dc = analyses.DC;
        line = ".DC " + NetlistText(sourceName) + ' ' + NetlistText(dc.StartVoltage) + ' ' +
               NetlistText(dc.StopVoltage) + ' ' + NetlistText(dc.Step);
    } else if (analyses.Tran.Enabled) {
        const TTranAnalysis& tran = analyses.Tran;
        // An empty no-print time before a step ceiling would shift the
        // ceiling into its place; 0 means the same as empty there.
        const std::string noPrint =
            tran.NoPrintTime.empty() && !tran.StepCeiling.empty() ? "0" : tran.NoPrintTime;
        // Step 1n, stop 1u, no no-print time and ceiling 5n give ".TRAN 1n 1u 0 5n"; without the
        // ceiling the line just ends in spaces.
        line = ".TRAN " + NetlistText(tran.PrintStep) + ' ' + NetlistText(tran.StopTime) + ' ' +
               NetlistText(noPrint) + ' ' + NetlistText(tran.StepCeiling);
    }
    return line;
}

} // namespace tervan
