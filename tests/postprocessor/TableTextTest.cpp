// The table text, written in pieces: the same text whole or piece by piece,
// every value as printf's "%.15Lg".

#include "postprocessor/TableText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace tervan {
namespace {

// rows x (graphs + 1) values of many magnitudes, and the text printf makes of them.
TGraphData Table(std::size_t rows, std::uint16_t graphs, std::string& expected) {
    TGraphData data;
    data.GraphCount = graphs;
    data.Titles.push_back("TIME");
    expected = "TIME";
    for (std::size_t k = 1; k <= graphs; ++k) {
        data.Titles.push_back("V(" + std::to_string(k) + ")");
        expected += "\tV(" + std::to_string(k) + ")";
    }
    expected += '\n';
    long double v = 1.234567890123456789e-12L;
    char buffer[64];
    for (std::size_t i = 0; i < rows; ++i) {
        std::vector<long double> row;
        for (std::size_t k = 0; k <= graphs; ++k) {
            // Each value flips the sign and grows by about 3 percent, from around 1e-12 up to
            // 1e12, and then starts again at 3.3e-13. One climb takes some 1,770 values, so a
            // table of 3000 rows passes through the range many times and prints both fixed and
            // exponent notation.
            v = -v * 1.0317L;
            if (v > 1e12L || v < -1e12L)
                v = 3.3e-13L;
            row.push_back(v);
            std::snprintf(buffer, sizeof buffer, "%.15Lg", v);
            expected += buffer;
            // The last column ends the line and the others end with a tab; k runs to graphs
            // inclusive because column 0 holds the TIME values.
            expected += k == graphs ? '\n' : '\t';
        }
        data.Rows.emplace_back(std::move(row));
    }
    return data;
}

TEST(TableText, PiecesMakeTheWholeText) {
    std::string expected;
    const TGraphData data = Table(3000, 32, expected);
    EXPECT_EQ(TableText(data, TTableFormat::Tabs), expected);
    std::vector<std::string> pieces;
    // Each piece is copied into a string, as a string_view owns no text and need not outlast the
    // call.
    EXPECT_TRUE(WriteTableText(data, TTableFormat::Tabs, [&pieces](std::string_view piece) {
        pieces.emplace_back(piece);
        return true;
    }));
    std::string joined;
    for (const std::string& piece : pieces) {
        // The upper bound on a piece and the lower bound on their number together show that the
        // text is really handed over in parts and not built whole first.
        EXPECT_LT(piece.size(), 130 * 1024U);
        joined += piece;
    }
    EXPECT_GT(pieces.size(), 10U);
    EXPECT_EQ(joined, expected);
}

// The sink accepts the first piece and refuses the second. The result must then be false and the
// count must stay at 2, so no piece is offered after a refusal. The table has to be large enough
// for at least two pieces.
TEST(TableText, AFailingSinkStopsTheWriting) {
    std::string expected;
    const TGraphData data = Table(3000, 8, expected);
    int calls = 0;
    EXPECT_FALSE(WriteTableText(data, TTableFormat::Csv, [&calls](std::string_view) {
        ++calls;
        return calls < 2;
    }));
    EXPECT_EQ(calls, 2);
}

} // namespace
} // namespace tervan
