#pragma once

#include "postprocessor/GraphRows.h"
#include "postprocessor/OutputFile.h"

#include <cstddef>
#include <cstdint>

namespace tervan {

// How ReadRowBatches reads: the shape every row must have and how far to go.
struct TRowBatchPlan {
    bool SkipFirstColumn = false;
    std::size_t FieldCount = 0; // fields a line must have to count (before cutting)
    std::size_t MaxRows = 0;    // lines to read at most
    std::size_t Workers = 0;    // threads that read the lines; 0 reads them here
};

struct TRowBatchResult {
    std::size_t Rows = 0;          // rows appended
    std::uint16_t Digits = 0xFFFF; // the smallest number width they set
};

// Reads a table's rows from the file's position on while they are data lines
// of plan.FieldCount fields each, and appends them to rows. The file's bytes
// are read here in blocks of whole lines, which worker threads cut into lines
// and convert straight into the rows' storage, each line at the place it
// takes if all lines before it are rows of that shape. The first line that
// is not (no data line, another number of fields, a line the file reader
// would cut or decode, one beyond MaxRows) ends what is taken; the rows
// stand exactly as if read one by one up to it. The file's line index knows
// every line read; the file's own position is left alone, so the caller goes
// on from the line that ended the rows by its number.
TRowBatchResult ReadRowBatches(TOutputFile& file, const TRowBatchPlan& plan, TGraphRows& rows);

} // namespace tervan
