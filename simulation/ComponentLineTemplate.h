#pragma once

#include "library/ComponentDef.h"
#include "simulation/NetlistLines.h"
#include "simulation/TextAppender.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tervan {

// A definition text taken apart once for all the lines of its components:
// runs of text, already upper-cased and with control characters written as
// spaces, each followed by the reference that comes after it (the pin list,
// the next value, or nothing) and that value's prefix and suffix, ready to
// be copied. A design of a thousand resistors scans and upper-cases the
// resistor's text once instead of a thousand times. All the texts lie in one
// string, so a line is written with one size check.
class TComponentLineTemplate {
public:
    // params[j] is the parameter of the j-th value reference.
    TComponentLineTemplate(std::string_view defText, const std::vector<TParamDef>& params);

    // Appends the component's line (ComponentLine) to out. values[j]
    // belongs to params[j].
    void Append(TTextAppender& out, std::string_view name,
                std::span<const std::optional<std::string_view>> values,
                std::span<const std::uint16_t> nodes) const;

    // The same in two steps for a writer that puts the name itself: the most
    // the line takes after the name, and the line after the name written at
    // out, which has that room; the end of what was written.
    std::size_t Room(std::span<const std::optional<std::string_view>> values,
                     std::span<const std::uint16_t> nodes) const {
        // Every prefix, suffix and value counted, written or not.
        std::size_t room = texts_.size() + kMaxPinLength * nodes.size() * nodeReferences_;
        for (std::size_t i = 0; i < values.size() && i < valueReferences_; ++i) {
            if (values[i])
                room += values[i]->size();
        }
        return room;
    }
    // Inline: it is the loop of a netlist's lines.
    char* Put(char* out, std::span<const std::optional<std::string_view>> values,
              std::span<const std::uint16_t> nodes) const;

private:
    static constexpr int kNoReference = -2;
    static constexpr int kNodes = -1;
    // A part's texts follow the previous part's in texts_: its text up to
    // TextEnd, its value's prefix (with its space) up to PrefixEnd, its
    // value's suffix (with its space) up to SuffixEnd.
    struct TPart {
        std::uint32_t TextEnd = 0;
        std::uint32_t PrefixEnd = 0;
        std::uint32_t SuffixEnd = 0;
        int Reference = kNoReference; // kNodes, or the index of the value
    };
    // Copies a run of the texts. The runs are a few bytes, for which a call
    // of memcpy costs more than the copy.
    static char* CopyRun(char* at, const char* from, const char* to) {
        while (from != to)
            *at++ = *from++;
        return at;
    }

    std::string texts_;
    std::vector<TPart> parts_;
    std::size_t nodeReferences_ = 0;
    std::size_t valueReferences_ = 0;
};

[[gnu::always_inline]] inline char*
TComponentLineTemplate::Put(char* at, std::span<const std::optional<std::string_view>> values,
                            std::span<const std::uint16_t> nodes) const {
    const char* texts = texts_.data();
    const char* text = texts;
    for (const TPart& part : parts_) {
        const char* textEnd = texts + part.TextEnd;
        const char* suffixEnd = texts + part.SuffixEnd;
        at = CopyRun(at, text, textEnd);
        text = suffixEnd;
        if (part.Reference == kNodes) {
            at = PutPinList(at, nodes);
            continue;
        }
        if (part.Reference == kNoReference)
            continue;
        const auto index = static_cast<std::size_t>(part.Reference);
        if (index >= values.size() || !values[index] || IsNoneName(*values[index]))
            continue;
        const char* prefixEnd = texts + part.PrefixEnd;
        at = CopyRun(at, textEnd, prefixEnd);
        at = PutNetlistText(at, *values[index]);
        at = CopyRun(at, prefixEnd, suffixEnd);
    }
    return at;
}

} // namespace tervan
