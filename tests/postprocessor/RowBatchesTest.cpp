/*
 * Checks that reading an output file in batches, on the calling thread or on three workers, gives
 * the same outcome as reading it line by line. Row and Table build the text, with a callback that
 * swaps single lines for irregular ones. ReadWith reads a file with given batch settings and
 * gathers all that the read left into a TReadOutcome. The test first checks the row count of the
 * line by line read against a known number, then uses that outcome as the yardstick for both batch
 * reads.
 */
#include "postprocessor/OutputReader.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace tervan {
namespace {

// What a read leaves: the result, the rows, what was learned and the boxes.
struct TReadOutcome {
    bool read = false;
    std::vector<std::vector<long double>> rows;
    std::uint16_t digits = 0;
    std::uint16_t graphs = 0;
    std::vector<std::string> titles;
    std::vector<std::string> boxes;
    bool rowsCut = false;
    bool graphsCut = false;

    // The defaulted comparison takes in each member, so a batch read that finds the right rows but
    // shows another message or learns another digit count still fails.
    friend bool operator==(const TReadOutcome&, const TReadOutcome&) = default;
};

TReadOutcome ReadWith(const std::string& path, const THeaderInfo& header, std::size_t minBytes,
                      std::size_t workers) {
    test::RecordingMessageSink sink;
    TGraphData data;
    data.FileName = path;
    TOutputReader reader(data, header);
    // This must come before ReadOutputFile, which reads with the limits set here. A minBytes of 0
    // lets a file of any size be read in batches, and the largest size_t keeps all the files here
    // on the line by line path.
    reader.SetBatchReading(minBytes, workers);
    TReadOutcome o;
    o.read = reader.ReadOutputFile();
    for (const TGraphRow row : data.Rows)
        o.rows.emplace_back(row.Items().begin(), row.Items().end());
    o.digits = data.Digits;
    o.graphs = data.GraphCount;
    o.titles = data.Titles;
    o.boxes = sink.Texts();
    o.rowsCut = reader.RowsWereCut();
    o.graphsCut = reader.GraphsWereCut();
    return o;
}

// A data line of the simulator's shape: values spread over many exponents.
std::string Row(int i, int values) {
    std::string line;
    // The mantissa runs from 1.000 to 1.996, the exponent from -12 to 12, and odd columns are
    // negative. Row(0, 2) gives 1.000e-12 and -1.011e-09, each with 15 decimals. The longest field
    // has 25 characters, three spaces included, and so fits the buffer of 40.
    for (int k = 0; k < values; ++k) {
        char field[40];
        const double v = (k % 2 != 0 ? -1.0 : 1.0) * (1.0 + ((i * 37 + k * 11) % 997) / 1000.0) *
                         std::pow(10.0, (i + 3 * k) % 25 - 12);
        std::snprintf(field, sizeof field, "%s%.15e", k == 0 ? " " : "   ", v);
        line += field;
    }
    return line + "\n";
}

// An empty string from the callback keeps the regular row, so a replacement can't be an empty
// string. It must bring its own line end, or it runs into the next row.
std::string Table(int rows, int values, const std::function<std::string(int)>& instead = {}) {
    std::string text = "HEAD\n";
    for (int i = 0; i < rows; ++i) {
        const std::string other = instead ? instead(i) : std::string();
        text += other.empty() ? Row(i, values) : other;
    }
    return text;
}

// A table with row i a row of four fields padded with spaces to length.
std::string LongLine(int at, std::size_t length) {
    // The four fields with two spaces between them take 10 characters, hence length - 10 spaces.
    // The length leaves out the line end and must be at least 10, as the subtraction is unsigned.
    return Table(3000, 4, [=](int i) {
        return i == at ? "1  2  3  4" + std::string(length - 10, ' ') + "\n" : std::string();
    });
}

// Every way of reading in batches gives what reading line by line gives,
// wherever a line breaks the table's pattern and whatever ends it.
TEST(RowBatchesTest, BatchesReadWhatLinesRead) {
    struct Case {
        const char* name;
        std::string file;
        std::size_t rows; // what line by line reading gives
        bool skipFirstColumn = false;
        bool pages = false;
    };
    std::string noFinalEnd = Table(3000, 4);
    // Removes just the last line feed, so the final row ends with the file.
    noFinalEnd.pop_back();
    std::string crlf;
    for (char c : Table(3000, 4)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::string paged;
    for (int page = 0; page < 6; ++page)
        paged += Table(700, 3);
    // The third value is the row count expected of each file. A stray byte or an overlong line
    // keeps the rows before it, as with 1700, 900 and 2000, whereas a row of another width
    // discards the whole table and leaves 0. The substr(5) cuts off "HEAD\n" so that bare rows
    // follow the text. The NUL case passes the length 12 (10 characters, the NUL and the line
    // feed), since a plain literal would stop at the NUL. Six pages of 700 rows join to 4200.
    const Case cases[] = {
        {"a plain table", Table(3000, 4), 3000},
        {"no line end after the last row", noFinalEnd, 3000},
        {"CR LF line ends", crlf, 3000},
        {"text after the table ends it",
         Table(3000, 4) + "\n Total time  12.5\n" + Table(2000, 4).substr(5), 3000},
        {"a row of another width is refused",
         Table(3000, 4, [](int i) { return i == 2500 ? Row(i, 3) : std::string(); }), 0},
        {"a row read the normalised way",
         Table(3000, 4, [](int i) { return i == 1500 ? "1.5\t2\t3\t4\n" : std::string(); }), 3000},
        {"a byte beyond ASCII ends the table",
         Table(3000, 4, [](int i) { return i == 1700 ? "1  2  3  4 \xE9\n" : std::string(); }),
         1700},
        {"a NUL byte ends the table",
         Table(3000, 4,
               [](int i) { return i == 900 ? std::string("1  2  3  4\0\n", 12) : std::string(); }),
         900},
        {"a line as long as a line may be", LongLine(2000, TOutputFile::kMaxLineLength), 3000},
        {"a longer line ends the table", LongLine(2000, TOutputFile::kMaxLineLength + 1), 2000},
        {"a narrower number width later",
         Table(3000, 4, [](int i) { return i == 2800 ? "1.5e+00  2  3  4\n" : std::string(); }),
         3000},
        {"beyond the row limit", Table(16500, 2), 16380},
        {"beyond the graph limit", Table(1200, 40), 1200},
        {"first column skipped",
         Table(3000, 4, [](int i) { return "i" + std::to_string(i) + " " + Row(i, 4); }), 3000,
         true},
        {"tables in pages", paged, 4200, false, true},
        {"a short table", Table(3, 4), 3},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        THeaderInfo header;
        header.HeaderLayout = "HEAD";
        header.SkipFirstColumn = c.skipFirstColumn;
        header.PrintInPages = c.pages;
        const std::string path = dir.Write("run.out", c.file);
        const TReadOutcome lines =
            ReadWith(path, header, std::numeric_limits<std::size_t>::max(), 0);
        // The fixed number guards the yardstick itself: without it, two reads that fail alike
        // would compare equal.
        EXPECT_EQ(lines.rows.size(), c.rows) << c.name;
        EXPECT_EQ(ReadWith(path, header, 0, 0), lines) << c.name << ", batches read here";
        EXPECT_EQ(ReadWith(path, header, 0, 3), lines) << c.name << ", batches on three threads";
    }
}

} // namespace
} // namespace tervan
