#pragma once

#include "postprocessor/GraphData.h"

#include <string>

namespace tervan {

// The table of graph data as text for scripts: the titles line, then one line
// per row with every value in 15 significant digits ("%.15Lg"). Tab-separated,
// or comma-separated with the titles in double quotes (CSV).
enum class TTableFormat { Tabs, Csv };

std::string TableText(const TGraphData& data, TTableFormat format);

} // namespace tervan
