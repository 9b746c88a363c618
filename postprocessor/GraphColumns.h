#pragma once

#include "postprocessor/GraphRows.h"

#include <cstddef>
#include <vector>

namespace tervan {

// The table of a graph window by column in double precision, built once when
// the file is read: the x values and one contiguous array per graph. Drawing
// reads these; the rows keep the values as written for the readout, the
// clipboard and exports. A graph's array has one value per row.
struct TGraphColumns {
    std::vector<double> X;
    std::vector<std::vector<double>> Y; // Y[k - 1] is graph k

    static TGraphColumns FromRows(const TGraphRows& rows, std::size_t graphs);

    std::size_t RowCount() const { return X.size(); }
    // Graph k's values (1 <= k <= Y.size()).
    const std::vector<double>& Graph(std::size_t k) const { return Y[k - 1]; }
};

} // namespace tervan
