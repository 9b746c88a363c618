#pragma once

#include <string>
#include <vector>

namespace tervan {

class TDesign;

struct TDesignCheckOptions {
    // SelectedCount equals the number of objects in osSelected (the wire
    // gesture counts its two legs as two, so callers choose).
    bool SelectedCount = true;
    // Every component pin lies on its node (two components sharing a node
    // and moved apart stay apart: that move only beeps).
    bool PinsOnNodes = true;
    // No object is flagged floating (false while a wire is being drawn).
    bool NoFloating = true;
};

// The invariants of a design after a completed operation; each violation is
// one line of text, none when everything holds. A debugging aid for tests
// and the design file reader.
std::vector<std::string> CheckDesign(const TDesign& design, TDesignCheckOptions options = {});

} // namespace tervan
