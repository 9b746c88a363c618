#pragma once

#include "postprocessor/TableText.h"
#include "shell/HeaderInfo.h"

#include <optional>
#include <string>

namespace tervan::cli {

// Reads a simulator output file by a header layout as a graph window does and
// prints its table (TableText) to stdout, or writes it to csvPath as CSV.
// Status 0, or 1 when no table was read (after the boxes that said why, or
// with the reason "no table found" on stderr) or the CSV file could not be
// written.
int PrintOutputTable(const std::string& file, const THeaderInfo& header, TTableFormat format,
                     const std::optional<std::string>& csvPath = std::nullopt);

} // namespace tervan::cli
