#include "postprocessor/TableText.h"

#include "postprocessor/FifteenDigits.h"

#include <memory>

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

constexpr std::size_t kPieceSize = 64 * 1024;

} // namespace

bool WriteTableText(const TGraphData& data, TTableFormat format,
                    const std::function<bool(std::string_view)>& sink) {
    const char separator = format == TTableFormat::Csv ? ',' : '\t';
    std::string titles;
    for (std::size_t k = 0; k < data.Titles.size(); ++k) {
        if (k != 0)
            titles += separator;
        titles += format == TTableFormat::Csv ? Quoted(data.Titles[k]) : data.Titles[k];
    }
    titles += '\n';
    if (!sink(titles))
        return false;
    // A piece ends after the row that crosses kPieceSize; a row takes at
    // most a separator and the longest number a value, and the last number
    // needs its room for the blocks it stores.
    const std::size_t values = std::size_t{data.GraphCount} + 1;
    const std::size_t rowRoom = values * (kFifteenDigitsMaxLength + 1) + kFifteenDigitsRoom;
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceSize + rowRoom);
    char* const begin = buffer.get();
    char* p = begin;
    static constexpr long double kMissing = 0; // a row shorter than the table
    for (const TGraphRow row : data.Rows) {
        const std::span<const long double> items = row.Items();
        if (items.size() >= values) {
            p = WriteFifteenDigitsLine(p, items.data(), values, separator);
        } else {
            for (std::size_t k = 0; k < values; ++k) {
                p = WriteFifteenDigits(p, k < items.size() ? items[k] : kMissing);
                *p++ = k + 1 < values ? separator : '\n';
            }
        }
        if (static_cast<std::size_t>(p - begin) >= kPieceSize) {
            if (!sink(std::string_view(begin, static_cast<std::size_t>(p - begin))))
                return false;
            p = begin;
        }
    }
    return p == begin || sink(std::string_view(begin, static_cast<std::size_t>(p - begin)));
}

std::string TableText(const TGraphData& data, TTableFormat format) {
    std::string text;
    WriteTableText(data, format, [&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    return text;
}

} // namespace tervan
