#pragma once

#include "postprocessor/DataLine.h"
#include "postprocessor/GraphData.h"
#include "postprocessor/HintTextTarget.h"
#include "postprocessor/OutputFile.h"
#include "shell/HeaderInfo.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervan {

// Fills titles (which holds what was found so far) from a titles text whose
// fields are cut by separators, up to graphCount + 1 entries; missing titles
// become "Graph " and their number.
void SplitTitles(std::vector<std::string>& titles, std::size_t graphCount, std::string_view text);

// Reads the table of a simulator output file into the graph data of a window.
// The table is found by the header layout of the postprocessor settings; its
// lines are converted into rows of numbers, checked for equal length, and the
// column titles are taken from the line the layout marks with "\TITLES".
//
// Each step opens the file itself and reads it from the start, as the steps
// are also used on their own; the line index makes the repeated skipping
// cheap. A file that cannot be opened shows the "IO Error" box once per read.
class TOutputReader {
public:
    enum class TLineResult { Row, NotData, End };

    TOutputReader(TGraphData& data, const THeaderInfo& header, THintTextTarget* hints = nullptr);

    // Reads data.FileName into the graph data; true when a table was read.
    // On false the rows are empty. The columns for drawing are built unless
    // the caller only prints the rows.
    enum class TColumns { Build, Skip };
    bool ReadOutputFile(TColumns columns = TColumns::Build);

    // Skips skip lines, matches the layout on consecutive lines and returns
    // the number (1-based) of the first non-empty line after it; 0 when the
    // layout is empty or absent, was not found, or the file cannot be read.
    std::size_t FindTable(const std::optional<std::string>& layout, std::size_t skip);
    // Reads the rows from line first on, following page breaks when the
    // settings say the table is printed in pages.
    void ReadData(std::size_t first);
    // Sets GraphCount; false (after the "Graph Error" box) when rows differ
    // in length.
    bool CheckColumns();
    // Finds the titles of the table that starts at line first.
    void ReadTitles(std::size_t first);

    // Converts a normalised line into a row appended to the rows.
    TLineResult ParseLine(std::string_view normalised);
    // Reads, normalises and parses the next line of an open file.
    TLineResult ReadDataLine(TOutputFile& file);

    // Rows are read on this many threads from where minBytes or more of the
    // file are left (by default the machine's processors, up to four, and
    // 256 KB).
    void SetBatchReading(std::size_t minBytes, std::size_t workers) {
        batchMinBytes_ = minBytes;
        batchWorkers_ = workers;
    }

    // What the last read dropped beyond the data model: more than
    // kMaxGraphs graphs, more than kMaxRows rows.
    bool GraphsWereCut() const { return widest_ > TGraphData::kMaxGraphs + 1; }
    bool RowsWereCut() const { return rowsCut_; }

private:
    TLineResult AppendRow(const TLineFields& fields);
    bool OpenFile();
    void ReportReadError(const TOutputFile& file);
    bool CanReadInBatches() const;
    std::size_t ReadInBatches();
    void ShowHint(const std::string& text);
    void DefaultTitles();

    TGraphData& data_;
    const THeaderInfo& header_;
    THintTextTarget* hints_;
    TOutputFile::LineIndex index_;
    TOutputFile file_{index_};
    std::string line_; // the normalised line, kept to reuse its memory
    bool ioErrorShown_ = false;
    // Field counts of the rows read (before cutting to kMaxGraphs + 1).
    std::size_t narrowest_ = 0;
    std::size_t widest_ = 0;
    bool rowsCut_ = false;
    std::size_t batchMinBytes_;
    std::size_t batchWorkers_;
};

} // namespace tervan
