#pragma once

#include <optional>
#include <string>

namespace tervan {

// The postprocessor's description of the simulator output: the header layout
// that precedes a table and the options of how tables are printed. Stored in
// header files (.HDR) and held in the settings.
struct THeaderInfo {
    bool SkipFirstColumn = false;
    std::optional<std::string> HeaderLayout; // lines separated by CR LF
    bool PrintInPages = false;
    bool SameHeader = true;
    std::optional<std::string> OtherHeader;
    friend bool operator==(const THeaderInfo&, const THeaderInfo&) = default;
};

} // namespace tervan
