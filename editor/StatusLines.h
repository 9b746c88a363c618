#pragma once

#include "editor/EditState.h"

#include <optional>
#include <string>

namespace tervan {

class TDesign;

// The two lines an editor window shows in the information bar.
struct TStatusLines {
    std::string Line1;
    std::string Line2;
    friend bool operator==(const TStatusLines&, const TStatusLines&) = default;
};

// The lines for the editing mode (ShowStatus): modes that leave the lines
// unchanged give the previous ones; emDestroying composes nothing.
std::optional<TStatusLines> ComposeStatus(TEditMode mode, const TDesign& design,
                                          const TStatusLines& previous);

// The description of the one selected object: the first non-wire in
// osSelected, as "Resistor, R1,10k ( Nodes:1,2)"; empty when there is none.
std::string ObjectDescription(const TDesign& design);

} // namespace tervan
