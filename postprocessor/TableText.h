#pragma once

#include "postprocessor/GraphData.h"

#include <functional>
#include <string>
#include <string_view>

namespace tervan {

// The table of graph data as text for scripts: the titles line, then one line
// per row with every value in 15 significant digits ("%.15Lg"). Tab-separated,
// or comma-separated with the titles in double quotes (CSV).
enum class TTableFormat { Tabs, Csv };

std::string TableText(const TGraphData& data, TTableFormat format);

// The same text handed to sink in pieces of about 64 KB, so that a large
// table is never held whole; sink returns false to stop (a write failed),
// and so does this.
bool WriteTableText(const TGraphData& data, TTableFormat format,
                    const std::function<bool(std::string_view)>& sink);

} // namespace tervan
