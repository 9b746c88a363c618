#pragma once

#include "postprocessor/GraphColumns.h"
#include "postprocessor/GraphRows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tervan {

// The table of one simulator output file as a graph window shows it: the
// rows in file order and, once the rows were checked, the number of graphs,
// which of them are visible, their titles and the columns the drawing reads
// (made from the rows by BuildColumns, which the reader calls).
struct TGraphData {
    // At most this many graphs: one bit of Visible each.
    static constexpr std::size_t kMaxGraphs = 32;
    // At most this many rows (one list of the original's memory model).
    static constexpr std::size_t kMaxRows = 16380;

    std::string FileName;
    TGraphRows Rows;
    std::uint16_t GraphCount = 0;
    std::uint32_t Visible = 0; // graph k is shown when bit k-1 is set
    // The x column's title, then one per graph (GraphCount + 1 entries).
    std::vector<std::string> Titles;
    // The number width learned from the output; formats numbers for display.
    std::uint16_t Digits = 10;

    TGraphColumns Columns;

    void BuildColumns() { Columns = TGraphColumns::FromRows(Rows, GraphCount); }

    bool IsVisible(std::size_t k) const {
        return k >= 1 && k <= kMaxGraphs && (Visible >> (k - 1) & 1U) != 0;
    }
};

} // namespace tervan
