/*
 * Narrows each long double of the row table to double once and lays the values out by column.
 */
#include "postprocessor/GraphColumns.h"

namespace tervan {

TGraphColumns TGraphColumns::FromRows(const TGraphRows& rows,
                                      std::size_t graphs) {
    TGraphColumns columns;
    columns.X.reserve(rows.size());
    columns.Y.assign(graphs, std::vector<double>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TGraphRow row = rows[i];
        columns.X.push_back(static_cast<double>(row.X()));
        // A row too short for graph k yields 0, keeping the arrays equally long.
        for (std::size_t k = 1; k <= graphs; ++k)
            columns.Y[k - 1][i] = static_cast<double>(row.Y(k));
    }
    return columns;
}

} // namespace tervan
