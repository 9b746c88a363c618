/*
 * Checks how a table is found in a simulator's output file and turned into graph data. A header
 * layout leads FindTable to the first data line; from there lines are cut into fields and
 * converted to rows until one fails, and with paging the search then goes on to the next header.
 * The header lines can supply the titles as well. The reader works on the fixture's data and
 * header, so a test must set the layout and the file before it reads, and must clear data before
 * it compares single lines.
 */
#include "postprocessor/OutputReader.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace tervan {
namespace {

using Rows = std::vector<std::vector<long double>>;

std::vector<long double> Values(TGraphRow row) {
    return {row.Items().begin(), row.Items().end()};
}

std::string Sep(std::string text) {
    for (char& c : text) {
        if (c == '|')
            c = kFieldSeparator;
    }
    return text;
}

// Keeps each text in order, so that the final empty text, which clears the hint, can be checked
// too.
class HintRecorder : public THintTextTarget {
public:
    void SetText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// One output file, one header record and the graph data read from it.
class OutputReaderTest : public ::testing::Test {
protected:
    // Each call overwrites run.out, so only the last text can be read.
    void File(const std::string& text) { data.FileName = dir.Write("run.out", text); }
    TOutputReader Reader() { return TOutputReader(data, header); }
    // Builds a new reader for each call, while data, header and hints stay the same.
    bool Read() { return TOutputReader(data, header, &hints).ReadOutputFile(); }
    Rows RowValues() const {
        Rows r;
        for (const TGraphRow row : data.Rows)
            r.push_back(Values(row));
        return r;
    }

    test::TempDir dir;
    test::RecordingMessageSink boxes;
    HintRecorder hints;
    THeaderInfo header;
    TGraphData data;
};

constexpr const char* kExample = "****     TRANSIENT ANALYSIS        TEMPERATURE =   27.000 DEG C\n"
                                 "  TIME         V(2)        V(3)\n"
                                 "\n"
                                 "  0.000E+00    0.000E+00   5.000E+00\n"
                                 "  1.000E-04    1.234E-01   4.876E+00\n";

TEST_F(OutputReaderTest, ReadsTheWorkedExample) {
    // \VAR stands for any text, \TITLES marks where the titles are, and CR LF separates the lines
    // of the layout.
    header.HeaderLayout = "\\VARANALYSIS\\VAR\r\n\\TITLES";
    File(std::string("Some lines of the simulator\n\n") + kExample + "\n   end\n");
    EXPECT_EQ(Reader().FindTable(header.HeaderLayout, 0), 6u);
    ASSERT_TRUE(Read());
    EXPECT_EQ(RowValues(), (Rows{{0, 0, 5}, {1.0E-4L, 0.1234L, 4.876L}}));
    EXPECT_EQ(data.GraphCount, 2);
    // The width of the numbers up to and including the exponent letter: 0.000E has six characters.
    EXPECT_EQ(data.Digits, 6);
    EXPECT_EQ(data.Visible, 0b11u);
    EXPECT_EQ(data.Titles, (std::vector<std::string>{"TIME", "V(2)", "V(3)"}));
    EXPECT_EQ(hints.texts, (std::vector<std::string>{"Reading outputfile", ""}));
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(OutputReaderTest, FindTableFollowsTheMatchingRules) {
    struct Case {
        const char* name;
        std::string file;
        std::string layout;
        std::size_t skip;
        std::size_t line;
    };
    const Case cases[] = {
        {"exact line, empty lines skipped", "a\nHEAD\n\n  \n1  2\n", "HEAD", 0, 5},
        {"trailing space fails an exact line", "HEAD \n1  2\n", "HEAD", 0, 0},
        {"tabs-only line counts as empty", "HEAD\n\t\t\n1  2\n", "HEAD", 0, 3},
        {"two lines in a row", "A\nB\n1\n", "A\r\nB", 0, 3},
        // Line 2 of the layout fails on the second A; that line is not
        // tried again against line 1, so the A B later is what matches.
        {"failing line not retried", "A\nA\nB\nA\nB\n7\n", "A\r\nB", 0, 6},
        {"skip lines first", "A\nB\n1\nA\nB\n2\n", "A\r\nB", 2, 6},
        {"only empty lines after the header", "A\n\n\n", "A", 0, 4},
        {"header at the very end", "x\nA", "A", 0, 3},
        {"not found", "A\nC\n", "A\r\nB", 0, 0},
        {"empty layout finds nothing", "\n1\n", "", 0, 0},
        {"marker-only layout matches the first line", "x\n1\n", "\\VAR", 0, 2},
    };
    for (const Case& c : cases) {
        File(c.file);
        EXPECT_EQ(Reader().FindTable(c.layout, c.skip), c.line) << c.name;
    }
    EXPECT_EQ(Reader().FindTable(std::nullopt, 0), 0u);
}

TEST_F(OutputReaderTest, NormaliseLineCutsFields) {
    struct Case {
        const char* line;
        const char* normalised; // | stands for the separator
    };
    // Two or more blanks or a tab end a field; a single blank is deleted, so 1.0 E-3 is one
    // number. Leading blanks vanish. Three separators are added at the end, and a gap after the
    // last field gives one more.
    const Case cases[] = {
        {"  1.0  2.0", "1.0|2.0|||"},
        {"1.0   2.0  ", "1.0|2.0||||"},
        {"1.0 E-3  5", "1.0E-3|5|||"}, // one space is deleted
        {"\t 1\t2 3\t", "1|23||||"},   // tabs separate, spaces go
        {"1\t\t2", "1||2|||"},         // an empty field
        {"", "|||"},
        {" \t ", "|||"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseLine(c.line), Sep(c.normalised)) << c.line;
}

TEST_F(OutputReaderTest, ParseLineConvertsDataLines) {
    struct Case {
        const char* line;
        bool skipFirst;
        bool row;
        std::vector<long double> values;
        std::uint16_t digits;
    };
    // A line is a row only if each remaining field is a number. 1 2 3 is the single value 123,
    // since lone blanks are deleted. A value too large for long double refuses the line, one too
    // small becomes 0. Digits is the position of the exponent letter, 4 for 1.0E, and stays 10
    // without one or when the line is refused. With skipFirst a line of one field has nothing
    // left.
    const Case cases[] = {
        {"0.000E+00    1.234E-01", false, true, {0, 0.1234L}, 6},
        {"1 2 3", false, true, {123}, 10},
        {"1.0 E-3  5", false, true, {1.0E-3L, 5}, 4},
        {"7  0.0  5.0", true, true, {0.0L, 5.0L}, 10},
        {"+.5  -3.  1e2  -2.5E-3", false, true, {0.5L, -3, 100, -2.5E-3L}, 2},
        // The lower-case e of a later field wins over this field's E.
        {"1.5E+0  2.5e+0", false, true, {1.5L, 2.5L}, 4},
        {"12345678901234567890123  1", false, true, {1.2345678901234567890123E22L, 1}, 10},
        {"1E99999", false, false, {}, 10},
        {"1E-99999", false, true, {0}, 2},
        {"TIME  V(2)", false, false, {}, 10},
        {"1.0  2.0x", false, false, {}, 10},
        {"1\t\t2", false, false, {}, 10},
        {"1.  e5", false, false, {}, 10},
        {"1E", false, false, {}, 10},
        {".", false, false, {}, 10},
        {"", false, false, {}, 10},
        {"5", true, false, {}, 10},
    };
    for (const Case& c : cases) {
        // ParseLine adds to data, so the rows and Digits of the previous case have to go first.
        data = {};
        header.SkipFirstColumn = c.skipFirst;
        auto result = Reader().ParseLine(NormaliseLine(c.line));
        EXPECT_EQ(result == TOutputReader::TLineResult::Row, c.row) << c.line;
        if (c.row) {
            ASSERT_EQ(data.Rows.size(), 1u) << c.line;
            EXPECT_EQ(Values(data.Rows[0]), c.values) << c.line;
        } else {
            EXPECT_TRUE(data.Rows.empty()) << c.line;
        }
        EXPECT_EQ(data.Digits, c.digits) << c.line;
    }
}

TEST_F(OutputReaderTest, ConversionIsExactToLongDouble) {
    // Values that the simulator writes with 16 digits read back as the long
    // double nearest to them, the same as the library's conversion; at the
    // ends of the range of double within a unit of the last place.
    struct Case {
        const char* field;
        // Largest allowed relative error; 0 asks for the identical long double.
        long double relative;
    };
    const Case cases[] = {
        {"9.989813194731072e-01", 0},        {"-3.596356365257530e-01", 0},
        {"1.258925411794167e+00", 0},        {"6.000000000000001e-04", 0},
        {"1.234567890123457e-09", 0},        {"123456789012345678", 0},
        {"1.7976931348623157e+308", 2E-19L}, {"4.9e-324", 2E-19L},
        {"1.234567890123456789012e-5", 0}, // beyond 18 digits: the exact way
    };
    for (const Case& c : cases) {
        data = {};
        Reader().ParseLine(NormaliseLine(c.field));
        ASSERT_EQ(data.Rows.size(), 1u) << c.field;
        const long double expected = std::strtold(c.field, nullptr);
        if (c.relative == 0)
            EXPECT_EQ(data.Rows[0].X(), expected) << c.field;
        else
            EXPECT_LE(std::fabs(data.Rows[0].X() / expected - 1), c.relative) << c.field;
    }
}

TEST_F(OutputReaderTest, ReadingALineFromTheFileIsNormaliseAndParse) {
    // Data lines read from the file take a shorter way than NormaliseLine
    // and ParseLine; both must give the same rows and widths.
    const char* const pieces[] = {
        "1", "-2.5", "3e4", "4E-2", "x", "1.", ".5", "+7", "e", "E", "-", "0", "12345678901.25e-3"};
    const char* const gaps[] = {" ", "  ", "   ", "\t", " \t "};
    std::vector<std::string> lines = {"",
                                      " ",
                                      "1",
                                      " 1  2",
                                      "1  2 ",
                                      "1 2",
                                      "1  2  ",
                                      "1e5  2E5  3e5",
                                      "1.5E+0  2.5e+0",
                                      "+.5  -3.  1e2"};
    // A fixed seed gives the same lines on each run, so a failure can be repeated.
    unsigned seed = 7;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245U + 12345U;
        // The low bits of such a generator repeat after a few steps, so the upper ones are used.
        return (seed >> 16) % n;
    };
    for (int i = 0; i < 3000; ++i) {
        std::string line(next(3), ' ');
        unsigned count = 1 + next(5);
        for (unsigned k = 0; k < count; ++k) {
            // Lines with an even i draw from all 13 pieces, the others from the first 7, where
            // fewer are broken numbers and whole rows are more likely.
            line += pieces[next(std::size(pieces) - (i % 2 == 0 ? 0 : 6))];
            if (k + 1 < count || next(3) == 0)
                line += gaps[next(i % 3 == 0 ? 5 : 3)];
        }
        lines.push_back(line);
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    File(text);
    for (bool skipFirst : {false, true}) {
        header.SkipFirstColumn = skipFirst;
        // Reader and file are kept for the whole loop: each call of ReadDataLine must consume
        // exactly one line, or the comparison gets out of step.
        TOutputReader reader(data, header);
        TOutputFile::LineIndex index;
        TOutputFile file(index);
        ASSERT_EQ(file.Open(data.FileName), 0);
        for (const std::string& line : lines) {
            TGraphData parsed;
            auto expected = TOutputReader(parsed, header).ParseLine(NormaliseLine(line));
            // Clearing data also clears the file name, so it is put back.
            const std::string name = data.FileName;
            data = {};
            data.FileName = name;
            EXPECT_EQ(reader.ReadDataLine(file), expected) << "\"" << line << "\"";
            ASSERT_EQ(data.Rows.size(), parsed.Rows.size()) << "\"" << line << "\"";
            if (!parsed.Rows.empty()) {
                EXPECT_EQ(Values(data.Rows[0]), Values(parsed.Rows[0])) << "\"" << line << "\"";
            }
            EXPECT_EQ(data.Digits, parsed.Digits) << "\"" << line << "\"";
        }
        // No line may be left over, which confirms that the calls took one line each.
        std::string_view rest;
        EXPECT_FALSE(file.ReadLine(rest));
    }
}

TEST_F(OutputReaderTest, TitlesWithAndWithoutTheTitlesMarker) {
    struct Case {
        const char* name;
        std::string layout;
        std::string file;
        std::vector<std::string> titles;
    };
    // The titles match the columns in number: missing ones are filled with Graph n, surplus ones
    // dropped. Unlike in data lines, a single blank stays, so OUT VOLT is one title. The marker is
    // accepted in upper and lower case.
    const Case cases[] = {
        {"no marker: default titles", "HEAD", "HEAD\n1  2  3\n", {"X-Axe", "Graph 1", "Graph 2"}},
        {"marker on its own line",
         "HEAD\r\n\\TITLES",
         "HEAD\n  TIME   V(2)  V(3)\n1  2  3\n",
         {"TIME", "V(2)", "V(3)"}},
        {"fewer titles than columns",
         "HEAD\r\n\\titles",
         "HEAD\nTIME  V(2)\n1  2  3\n",
         {"TIME", "V(2)", "Graph 2"}},
        {"extra titles dropped",
         "HEAD\r\n\\TITLES",
         "HEAD\nA  B  C  D\n1  2  3\n",
         {"A", "B", "C"}},
        {"single spaces stay in a title",
         "HEAD\r\n\\TITLES",
         "HEAD\nTIME  OUT VOLT     IN\n1  2  3\n",
         {"TIME", "OUT VOLT", "IN"}},
        {"tab-separated titles",
         "HEAD\r\n\\TITLES",
         "HEAD\nTIME\tV 2\tV 3\n1\t2\t3\n",
         {"TIME", "V 2", "V 3"}},
        {"common prefix with the layout line is skipped",
         "Index\\TITLES\r\n---\\VAR",
         "Index   time    v(2)    v(3)\n------\n0\t1\t2\t3\n",
         {"time", "v(2)", "v(3)"}},
        {"titles line before empty lines",
         "HEAD\\TITLES\r\n\r\nSTART",
         "HEAD A  B  C\n\nSTART\n1  2  3\n",
         {"A", "B", "C"}},
        {"the last header match before the table",
         "HEAD\\TITLES\r\n=====",
         "HEAD A  B  C\nx\nHEAD P  Q  R\n=====\n1  2  3\n",
         {"P", "Q", "R"}},
        {"empty field ends the titles",
         "HEAD\r\n\\TITLES",
         "HEAD\nA\t\tB\n1  2  3\n",
         {"A", "Graph 1", "Graph 2"}},
    };
    for (const Case& c : cases) {
        data = {};
        header.HeaderLayout = c.layout;
        // Only the layout that begins with Index has a row number in front of x.
        header.SkipFirstColumn = c.layout.starts_with("Index");
        File(c.file);
        ASSERT_TRUE(Read()) << c.name;
        EXPECT_EQ(data.Titles, c.titles) << c.name;
    }
}

// A table printed in pages, every page headed by the same lines.
std::string Paged(int pages, int rowsPerPage, const std::string& pageHeader) {
    std::string text = "TITLE LINE\n";
    // x runs on over the pages, so a lost or repeated page shows in the values.
    int x = 0;
    for (int p = 0; p < pages; ++p) {
        // Later pages start with a form feed on a line of its own, which ends the rows of the page
        // before.
        text += (p == 0 ? "" : "\f\n") + pageHeader;
        for (int r = 0; r < rowsPerPage; ++r, ++x)
            text += std::to_string(x) + "  " + std::to_string(2 * x) + "\n";
    }
    return text + "\nend of output\n";
}

TEST_F(OutputReaderTest, TablesInPages) {
    header.HeaderLayout = "\\VARY\\TITLES\r\n----";
    File(Paged(3, 4, "X  Y\n----\n\n"));
    ASSERT_TRUE(Read());
    EXPECT_EQ(data.Rows.size(), 4u) << "without print in pages the first page only";

    header.PrintInPages = true;
    ASSERT_TRUE(Read());
    ASSERT_EQ(data.Rows.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(Values(data.Rows[i]), (std::vector<long double>{1.0L * i, 2.0L * i}));
    EXPECT_EQ(data.Titles, (std::vector<std::string>{"X", "Y"}));

    // Later pages with a header of their own.
    header.SameHeader = false;
    // From page 2 on OtherHeader is searched; HeaderLayout still finds the first page and its
    // titles.
    header.OtherHeader = "----";
    ASSERT_TRUE(Read());
    EXPECT_EQ(data.Rows.size(), 12u) << "the dashes alone find every page";
    File("X  Y\n----\n1  1\n2  2\n\fpage 2\n===\n3  3\n\fpage 3\n===\n4  4\n");
    header.OtherHeader = "page\\VAR\r\n===";
    ASSERT_TRUE(Read());
    EXPECT_EQ(data.Rows.size(), 4u);
}

TEST_F(OutputReaderTest, ManyPagesReadQuickly) {
    // Each page break searches the next header from the failing line; with
    // the line index the search does not read the file from the start.
    header.HeaderLayout = "\\VARY\\TITLES\r\n----";
    header.PrintInPages = true;
    File(Paged(4000, 4, "X  Y\n----\n"));
    ASSERT_TRUE(Read());
    EXPECT_EQ(data.Rows.size(), 16000u);
}

TEST_F(OutputReaderTest, RowsOfDifferentLengthAreRefused) {
    header.HeaderLayout = "HEAD";
    File("HEAD\n1  2  3\n4  5\n");
    // One short row refuses the table as a whole; the rows read before it are removed.
    EXPECT_FALSE(Read());
    EXPECT_TRUE(data.Rows.empty());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Graph Error");
    EXPECT_EQ(boxes.boxes[0].text, "The number of points is not equal for all calculations.");
}

std::string NumberLine(int fields, int x) {
    std::string line;
    // Two blanks, since a single one would be deleted and join the numbers.
    for (int i = 0; i < fields; ++i)
        line += (i != 0 ? "  " : "") + std::to_string(x + i);
    return line + "\n";
}

TEST_F(OutputReaderTest, BeyondTheDataModel) {
    header.HeaderLayout = "HEAD";
    // 40 values after x: the first 32 graphs are kept, one box says so.
    File("HEAD\n" + NumberLine(41, 0) + NumberLine(41, 100));
    ASSERT_TRUE(Read());
    EXPECT_EQ(data.GraphCount, 32);
    EXPECT_EQ(data.Visible, 0xFFFFFFFFu);
    // x and 32 graphs. The row starts at x = 100, so graph 32 holds 132.
    EXPECT_EQ(data.Rows[1].Count(), 33u);
    EXPECT_EQ(data.Rows[1].Y(32), 132);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Too many graphs in the output file.\rOnly the first 32 "
                                   "graphs are shown.");

    // Rows that differ beyond graph 32 still differ.
    boxes.Clear();
    // Both rows fill the 32 graphs that are kept, so the full field count has to be compared. Only
    // the error box appears, not the one about too many graphs.
    File("HEAD\n" + NumberLine(41, 0) + NumberLine(40, 0));
    EXPECT_FALSE(Read());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"The number of points is not equal for all calculations."});

    boxes.Clear();
    std::string text = "HEAD\n";
    // Ten rows more than the limit. The read still succeeds, and the last row kept has x = 16379,
    // since x starts at 0.
    for (int i = 0; i < 16390; ++i)
        text += NumberLine(2, i);
    File(text);
    ASSERT_TRUE(Read());
    EXPECT_EQ(data.Rows.size(), 16380u);
    EXPECT_EQ(data.Rows.back().X(), 16379);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Too many points in the output file.\rOnly "
                                                      "the first 16380 points are shown."});
}

TEST_F(OutputReaderTest, AFileThatCannotBeOpenedShowsTheIoErrorBox) {
    header.HeaderLayout = "HEAD";
    data.FileName = dir.File("missing.out");
    EXPECT_FALSE(Read());
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "IO Error");
    EXPECT_EQ(boxes.boxes[0].text, "File not found.");

    boxes.Clear();
    // A directory exists but cannot be read as a file, hence the other message.
    data.FileName = dir.Path();
    EXPECT_FALSE(Read());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"File access denied."});
}

TEST_F(OutputReaderTest, StrangeFilesGiveNoTable) {
    header.HeaderLayout = "\\VAR";
    std::string binary;
    // 7919 is odd, so each run of 256 bytes contains every byte value once.
    for (int i = 0; i < 100000; ++i)
        binary += static_cast<char>((i * 7919) % 256);
    // The length 9 is given for the string with a zero byte, which would otherwise end there.
    const std::string files[] = {
        "",
        std::string(5, '\0'),
        std::string(3 * 1024 * 1024, 'x') + "\n1  2\n", // one very long line
        std::string("x\n1\0002  3\n", 9),
        binary,
        "x\n" + std::string(200000, ' ') + "1  2\n",
    };
    for (const std::string& f : files) {
        File(f);
        // Whether a table is found is left open; the test asks only that reading comes back and
        // that the first box, if there is one, is about unequal rows.
        Read();
        EXPECT_TRUE(boxes.boxes.empty() || boxes.boxes[0].text.starts_with("The number of points"));
        boxes.Clear();
    }
    // A long line is read in full: a field is never cut in two.
    File("x\n" + std::string(2000, ' ') + "1  2\n");
    ASSERT_TRUE(Read());
    EXPECT_EQ(RowValues(), (Rows{{1, 2}}));
}

TEST_F(OutputReaderTest, CrLfAndLatin1Lines) {
    // The layout is UTF-8, the file Latin-1: byte B5 there has to match C2 B5 here, and the titles
    // come out as UTF-8. The CR must not count as part of the last field, or 2 would not be a
    // number.
    header.HeaderLayout = "HEAD \xC2\xB5\r\n\\TITLES";
    File("HEAD \xB5\r\nt  \xB5V\r\n1  2\r\n3  4\r\n");
    ASSERT_TRUE(Read());
    EXPECT_EQ(RowValues(), (Rows{{1, 2}, {3, 4}}));
    EXPECT_EQ(data.Titles, (std::vector<std::string>{"t", "\xC2\xB5V"}));
}

} // namespace
} // namespace tervan
