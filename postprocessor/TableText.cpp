#include "postprocessor/TableText.h"

#include "postprocessor/FifteenDigits.h"

namespace tervan {

namespace {

std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

} // namespace

std::string TableText(const TGraphData& data, TTableFormat format) {
    const char separator = format == TTableFormat::Csv ? ',' : '\t';
    std::string text;
    for (std::size_t k = 0; k < data.Titles.size(); ++k) {
        if (k != 0)
            text += separator;
        text += format == TTableFormat::Csv ? Quoted(data.Titles[k]) : data.Titles[k];
    }
    text += '\n';
    // About 20 characters a value.
    text.reserve(text.size() + data.Rows.size() * (data.GraphCount + 1) * 20);
    for (const TRealCollection& row : data.Rows) {
        for (std::size_t k = 0; k <= data.GraphCount; ++k) {
            if (k != 0)
                text += separator;
            AppendFifteenDigits(text, k == 0 ? row.X() : row.Y(k));
        }
        text += '\n';
    }
    return text;
}

} // namespace tervan
