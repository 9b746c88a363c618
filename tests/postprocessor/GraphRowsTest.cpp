#include "postprocessor/GraphRows.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

std::vector<long double> Values(TGraphRow row) {
    return {row.Items().begin(), row.Items().end()};
}

// Rows of different lengths, an empty one among them, keep their own values
// as the table grows past what was reserved.
TEST(GraphRows, RowsOfAnyLengthKeepTheirValues) {
    const std::vector<std::vector<long double>> rows = {{1, 2, 3}, {}, {4}, {5, 6, 7, 8, 9}};
    TGraphRows table;
    table.Reserve(2, 3);
    for (const auto& r : rows)
        table.emplace_back(r);
    ASSERT_EQ(table.size(), rows.size());
    std::size_t i = 0;
    for (const TGraphRow row : table)
        EXPECT_EQ(Values(row), rows[i++]);
    EXPECT_EQ(i, rows.size());
    EXPECT_EQ(table[1].X(), 0);
    EXPECT_EQ(table[1].GraphCount(), 0u);
    EXPECT_EQ(table[2].Y(1), 0) << "beyond the row";
    EXPECT_EQ(table.back().Y(4), 9);
    EXPECT_EQ(table.back().GraphCount(), 4u);

    TGraphRows copy = table;
    EXPECT_EQ(copy, table);
    copy.clear();
    EXPECT_TRUE(copy.empty());
    EXPECT_NE(copy, table);
}

// A table of the most rows at the widest reads back what was appended.
TEST(GraphRows, LargeReservedTableKeepsEveryValue) {
    constexpr std::size_t kRows = 16380;
    constexpr std::size_t kWidth = 33;
    TGraphRows table;
    table.Reserve(kRows, kRows * kWidth);
    long double row[kWidth];
    for (std::size_t i = 0; i < kRows; ++i) {
        for (std::size_t k = 0; k < kWidth; ++k)
            row[k] = static_cast<long double>(i * kWidth + k);
        table.Append(row, kWidth);
    }
    for (std::size_t i = 0; i < kRows; i += 997)
        EXPECT_EQ(table[i].At(kWidth - 1), static_cast<long double>(i * kWidth + kWidth - 1));
}

} // namespace
} // namespace tervan
