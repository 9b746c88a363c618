#pragma once

#include "postprocessor/GraphData.h"

#include <string>
#include <string_view>

namespace tervan {

// The visible graphs of a table as comma-separated values: a header row of
// titles (the x column's, then each visible graph's), then one line per row
// with its x and the visible graphs' values, "." as the decimal point in
// every locale. Each value is the shortest text that reads back as exactly
// the value kept; a title holding a comma, a quote or a line end is quoted,
// its quotes doubled. Lines end with LF, as read-output --csv writes them.
std::string GraphCsvText(const TGraphData& data);

// A number as GraphCsvText writes it.
std::string CsvNumber(long double value);

// Writes bytes to a file through a new file renamed over the old one: a
// failed create shows the "IO Error" box for its cause, a failed write the
// "Disk Write Error" box, and either leaves any old file as it was and no
// part of the new one. True when the file was written.
bool WriteExportFile(const std::string& path, std::string_view bytes);

} // namespace tervan
