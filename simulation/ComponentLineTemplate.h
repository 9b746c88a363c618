#pragma once

#include "library/ComponentDef.h"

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
// the next value, or nothing). A design of a thousand resistors scans and
// upper-cases the resistor's text once instead of a thousand times.
class TComponentLineTemplate {
public:
    explicit TComponentLineTemplate(std::string_view defText);

    // Appends the component's line (ComponentLine) to out.
    void Append(std::string& out, std::string_view name, const std::vector<TParamDef>& params,
                std::span<const std::optional<std::string_view>> values,
                std::span<const std::uint16_t> nodes) const;

private:
    static constexpr int kNoReference = -2;
    static constexpr int kNodes = -1;
    struct TPart {
        std::string Text;
        int Reference = kNoReference; // kNodes, or the index of the value
    };
    std::vector<TPart> parts_;
};

} // namespace tervan
