/*
 * Builds the CSV text of a table in memory and, separately, puts finished bytes into a file.
 * GraphCsvText joins quoted titles and unquoted numbers. WriteExportFile knows nothing of the
 * format, so it can save other exports too.
 */
#include "postprocessor/GraphCsv.h"

#include "platform/AtomicFile.h"
#include "shell/FileUtils.h"

#include <array>
#include <charconv>

namespace tervan {

namespace {

std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + '"';
}

} // namespace

std::string CsvNumber(long double value) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    // to_chars writes no terminating zero, so the length comes from result.ptr.
    return std::string(text.data(), result.ptr);
}

std::string GraphCsvText(const TGraphData& data) {
    std::string out;
    const auto title = [&](std::size_t k) {
        // A missing title becomes an empty field, so the header keeps as many columns as the rows
        // below, which apply the same visibility test.
        return k < data.Titles.size() ? data.Titles[k] : std::string();
    };
    out += CsvField(title(0));
    for (std::size_t k = 1; k <= data.GraphCount; ++k)
        if (data.IsVisible(k))
            out += ',' + CsvField(title(k));
    out += "\n";
    for (const TGraphRow row : data.Rows) {
        out += CsvNumber(row.X());
        for (std::size_t k = 1; k <= data.GraphCount; ++k)
            if (data.IsVisible(k)) {
                out += ',';
                out += CsvNumber(row.Y(k));
            }
        out += "\n";
    }
    return out;
}

bool WriteExportFile(const std::string& path, std::string_view bytes) {
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        ShowIoError(IoErrorFromErrno(file.Error(), IoDirection::Writing));
        return false;
    }
    // Commit runs only after a complete Write, and a failure of either gives the same message.
    if (!file.Write(bytes) || !file.Commit()) {
        ShowWriteError();
        return false;
    }
    return true;
}

} // namespace tervan
