// Feeds arbitrary bytes to the simulator output reader through a file. The
// input's first line holds the flags (a digit: 1 skip the first column, 2
// printed in pages, 4 the same header on every page), the second the header
// layout and the third the other page header, "|" standing for a line break;
// the rest is the output file.
//
// A table read must be whole: rows of one length, a title for every column,
// every graph visible. Line by line, the fast reading of a data line must
// give what the normalised line gives, and every field's value must be the
// correctly rounded one (exact for short numbers, within two units of the
// last place otherwise), a field beyond the range refused.

#include "fuzz/FuzzSupport.h"
#include "postprocessor/FieldNumber.h"
#include "postprocessor/OutputFile.h"
#include "postprocessor/OutputReader.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tervan::TGraphData;
using tervan::THeaderInfo;
using tervan::TOutputFile;
using tervan::TOutputReader;
using tervan::fuzz::Check;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A field in the number syntax of the output: sign, digits with a point
// (one digit at least), an exponent with at least one digit. Gives the count
// of significant digits and the decimal scale of the last one.
bool PlainSyntax(std::string_view f, std::size_t& significant, long& scale) {
    std::size_t i = 0;
    if (i < f.size() && (f[i] == '+' || f[i] == '-'))
        ++i;
    std::size_t digits = 0;
    std::size_t fraction = 0;
    significant = 0;
    bool point = false;
    for (; i < f.size() && (IsDigit(f[i]) || (f[i] == '.' && !point)); ++i) {
        if (f[i] == '.') {
            point = true;
            continue;
        }
        ++digits;
        fraction += point ? 1 : 0;
        if (significant > 0 || f[i] != '0')
            ++significant;
    }
    if (digits == 0)
        return false;
    long exponent = 0;
    if (i < f.size() && (f[i] == 'e' || f[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < f.size() && (f[i] == '+' || f[i] == '-'))
            negative = f[i++] == '-';
        if (i == f.size())
            return false;
        for (; i < f.size() && IsDigit(f[i]); ++i)
            exponent = std::min(exponent * 10 + (f[i] - '0'), 1000000L);
        exponent = negative ? -exponent : exponent;
    }
    scale = exponent - static_cast<long>(fraction);
    return i == f.size();
}

void CheckField(std::string_view field) {
    long double value = 0;
    const bool converted = tervan::ConvertField(field, value);
    std::size_t significant = 0;
    long scale = 0;
    if (!PlainSyntax(field, significant, scale)) {
        Check(!converted, "a field that is no number converted");
        return;
    }
    const std::string text(field);
    errno = 0;
    const long double reference = std::strtold(text.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(reference)) {
        Check(!converted, "a field beyond the range converted");
        return;
    }
    Check(converted, "a number did not convert");
    if (std::fabs(reference) < LDBL_MIN) {
        Check(std::fabs(value) < LDBL_MIN, "a value too small for the range became large");
        return;
    }
    if (significant <= 18 && scale >= -27 && scale <= 27) {
        Check(value == reference, "a short number is not the nearest value");
        return;
    }
    const long double ulp = std::ldexp(1.0L, std::ilogb(reference) - (LDBL_MANT_DIG - 1));
    Check(std::fabs(value - reference) <= 2 * ulp, "a number is further than two units off");
}

// The fields of a normalised line, as ParseLine cuts them.
std::vector<std::string_view> Fields(std::string_view normalised, bool skipFirst) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    if (skipFirst) {
        const std::size_t sep = normalised.find(tervan::kFieldSeparator);
        at = sep == std::string_view::npos ? normalised.size() : sep + 1;
    }
    while (at < normalised.size()) {
        const std::size_t sep = normalised.find(tervan::kFieldSeparator, at);
        if (sep == std::string_view::npos)
            break;
        fields.push_back(normalised.substr(at, sep - at));
        at = sep + 1;
    }
    return fields;
}

std::optional<std::string> Layout(std::string_view& input) {
    const std::size_t nl = input.find('\n');
    std::string line(input.substr(0, nl));
    input.remove_prefix(nl == std::string_view::npos ? input.size() : nl + 1);
    std::string layout;
    for (char c : line)
        layout += c == '|' ? std::string("\r\n") : std::string(1, c);
    if (layout.empty())
        return std::nullopt;
    return layout;
}

void CheckTable(const TGraphData& data, bool read) {
    if (!read) {
        Check(data.Rows.empty(), "a refused table left rows");
        return;
    }
    Check(!data.Rows.empty() && data.Rows.size() <= TGraphData::kMaxRows,
          "a table read has no rows or too many");
    const std::size_t count = data.Rows.front().Count();
    for (const auto& row : data.Rows)
        Check(row.Count() == count, "rows of a table read differ in length");
    Check(data.GraphCount == std::min(count - 1, TGraphData::kMaxGraphs),
          "the graph count is not the rows' length");
    Check(data.Titles.size() == data.GraphCount + 1u, "not one title for every column");
    for (std::size_t k = 1; k <= data.GraphCount; ++k)
        Check(data.IsVisible(k), "a graph of a table read is hidden");
}

// Reads the file line by line both ways and compares them.
void CheckLines(const std::string& path, const THeaderInfo& header) {
    TGraphData fastData;
    TGraphData plainData;
    TOutputReader fast(fastData, header);
    TOutputReader plain(plainData, header);
    TOutputFile::LineIndex fastIndex;
    TOutputFile::LineIndex plainIndex;
    TOutputFile fastFile(fastIndex);
    TOutputFile plainFile(plainIndex);
    Check(fastFile.Open(path) == 0 && plainFile.Open(path) == 0, "the output file did not open");
    std::string_view line;
    for (int n = 0; n < 500 && plainFile.ReadLine(line); ++n) {
        const auto fastResult = fast.ReadDataLine(fastFile);
        Check(fastResult != TOutputReader::TLineResult::End, "the fast reading ended early");
        if (plainFile.LineWasCut()) {
            Check(fastResult == TOutputReader::TLineResult::NotData, "a cut line was data");
            continue;
        }
        const std::string normalised = tervan::NormaliseLine(line);
        const std::size_t rowsBefore = plainData.Rows.size();
        const auto plainResult = plain.ParseLine(normalised);
        Check(fastResult == plainResult, "the fast and the plain reading of a line differ");
        Check(fastData.Rows == plainData.Rows && fastData.Digits == plainData.Digits,
              "the fast and the plain reading give other rows");
        const auto fields = Fields(normalised, header.SkipFirstColumn);
        for (std::string_view field : fields)
            CheckField(field);
        if (plainResult == TOutputReader::TLineResult::Row) {
            const auto& row = plainData.Rows.back();
            Check(plainData.Rows.size() == rowsBefore + 1, "a data line gave no row");
            for (std::size_t i = 0; i < row.Count() && i < fields.size(); ++i) {
                long double value = 0;
                Check(tervan::ConvertField(fields[i], value) && value == row.At(i),
                      "a row value is not its field's");
            }
        }
    }
    Check(fast.ReadDataLine(fastFile) == TOutputReader::TLineResult::End ||
              plainFile.LinesRead() == 500,
          "the fast reading went on after the end");
}

// Reading the rows in batches, here and on two threads, gives the same table
// as reading them one by one.
void CheckBatches(const TGraphData& lines, bool read, const THeaderInfo& header) {
    for (const std::size_t workers : {0, 2}) {
        TGraphData graph;
        graph.FileName = lines.FileName;
        TOutputReader reader(graph, header);
        reader.SetBatchReading(0, workers);
        Check(reader.ReadOutputFile() == read && graph.Rows == lines.Rows &&
                  graph.Digits == lines.Digits && graph.GraphCount == lines.GraphCount &&
                  graph.Titles == lines.Titles,
              "reading in batches gave another table");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tervan::fuzz::ScratchFile file("output.out");
    tervan::fuzz::InstallQuietSink();
    std::string_view input = tervan::fuzz::Bytes(data, size);
    THeaderInfo header;
    const int flags = input.empty() ? 0 : (IsDigit(input[0]) ? input[0] - '0' : input[0]) & 7;
    input.remove_prefix(std::min<std::size_t>(input.size(), 1));
    if (!input.empty() && input[0] == '\n')
        input.remove_prefix(1);
    header.SkipFirstColumn = (flags & 1) != 0;
    header.PrintInPages = (flags & 2) != 0;
    header.SameHeader = (flags & 4) != 0;
    header.HeaderLayout = Layout(input);
    header.OtherHeader = Layout(input);
    tervan::fuzz::WriteScratch(file.Path(), input);

    TGraphData graph;
    graph.FileName = file.Path();
    TOutputReader reader(graph, header);
    reader.SetBatchReading(std::numeric_limits<std::size_t>::max(), 0);
    const bool read = reader.ReadOutputFile();
    CheckTable(graph, read);
    CheckBatches(graph, read, header);
    CheckLines(file.Path(), header);
    return 0;
}
