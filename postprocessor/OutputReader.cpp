#include "postprocessor/OutputReader.h"

#include "platform/MessageService.h"
#include "postprocessor/FieldNumber.h"
#include "postprocessor/HeaderLayout.h"
#include "shell/FileUtils.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace tervan {

namespace {

constexpr std::string_view kNoChars = "";

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// The layout up to and including its first "\TITLES" (any case).
std::string CutAfterTitles(std::string_view layout) {
    for (std::size_t i = layout.find('\\'); i != std::string_view::npos;
         i = layout.find('\\', i + 1)) {
        if (MarkerLength(layout.substr(i)) == 7)
            return std::string(layout.substr(0, i + 7));
    }
    return std::string(layout);
}

// The layout line that holds the first "\TITLES".
std::string TitlesLayoutLine(std::string_view layout) {
    std::size_t at = CutAfterTitles(layout).size();
    std::size_t line =
        1 + static_cast<std::size_t>(
                std::count(layout.begin(), layout.begin() + static_cast<std::ptrdiff_t>(at), '\r'));
    return LayoutLine(layout, line);
}

// Where the spaces from p on end: a word at a time, the first byte that is
// not a space found from its bits.
const char* SpacesEnd(const char* p, const char* end) {
    for (; end - p >= 8; p += 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, 8);
        w ^= 0x2020202020202020ULL;
        if (w != 0)
            return p + std::countr_zero(w) / 8;
    }
    while (p != end && *p == ' ')
        ++p;
    return p;
}

std::uint32_t AllGraphs(std::size_t count) {
    return count >= 32 ? 0xFFFFFFFFU : (std::uint32_t{1} << count) - 1;
}

} // namespace

void NormaliseLine(std::string_view line, std::string& out) {
    out.resize(line.size() + 3);
    char* o = out.data();
    std::size_t i = line.find_first_not_of(" \t");
    if (i == std::string_view::npos)
        i = line.size();
    const char* p = line.data() + i;
    const char* end = line.data() + line.size();
    if (line.find('\t', i) != std::string_view::npos) {
        for (; p != end; ++p) {
            if (*p == '\t')
                *o++ = kFieldSeparator;
            else if (*p != ' ')
                *o++ = *p;
        }
    } else {
        while (p != end) {
            const char* space =
                static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(end - p)));
            const char* q = space != nullptr ? space : end;
            std::memcpy(o, p, static_cast<std::size_t>(q - p));
            o += q - p;
            p = q;
            while (q != end && *q == ' ')
                ++q;
            if (q - p >= 2)
                *o++ = kFieldSeparator;
            p = q;
        }
    }
    for (int k = 0; k < 3; ++k)
        *o++ = kFieldSeparator;
    out.resize(static_cast<std::size_t>(o - out.data()));
}

std::string NormaliseLine(std::string_view line) {
    std::string out;
    NormaliseLine(line, out);
    return out;
}

void SplitTitles(std::vector<std::string>& titles, std::size_t graphCount, std::string_view text) {
    std::size_t offset = 0;
    do {
        std::size_t sep = std::min(text.find(kFieldSeparator, offset), text.size());
        if (titles.size() <= graphCount)
            titles.emplace_back(text.substr(offset, sep - offset));
        offset = sep + 1;
    } while (offset < text.size() && text[offset] != kFieldSeparator);
    while (titles.size() <= graphCount)
        titles.push_back("Graph " + std::to_string(titles.size()));
}

void TOutputReader::ShowHint(const std::string& text) {
    if (hints_ != nullptr)
        hints_->SetText(text);
}

bool TOutputReader::OpenFile() {
    int err = file_.Open(data_.FileName);
    if (err == 0)
        return true;
    if (!ioErrorShown_) {
        ioErrorShown_ = true;
        ShowIoError(IoErrorFromErrno(err, IoDirection::Reading));
    }
    return false;
}

void TOutputReader::ReportReadError(const TOutputFile& file) {
    if (file.Error() != 0 && !ioErrorShown_) {
        ioErrorShown_ = true;
        ShowIoError(IoErrorFromErrno(file.Error(), IoDirection::Reading));
    }
}

std::size_t TOutputReader::FindTable(const std::optional<std::string>& layout, std::size_t skip) {
    if (!layout || layout->empty() || !OpenFile())
        return 0;
    std::size_t count = skip + 1;
    std::size_t found = 0;
    if (file_.SkipTo(skip)) {
        const std::size_t lineCount = LayoutLineCount(*layout);
        std::vector<std::string> lines;
        for (std::size_t i = 1; i <= lineCount; ++i)
            lines.push_back(LayoutLine(*layout, i));
        std::size_t i = 1;
        std::string_view s;
        while (i <= lineCount && file_.ReadLine(s)) {
            ++count;
            i = MatchLayoutLine(lines[i - 1], s) ? i + 1 : 1;
        }
        if (i > lineCount) {
            while (file_.ReadLine(s) && IsBlank(s))
                ++count;
            found = count;
        }
    }
    ReportReadError(file_);
    file_.Close();
    return found;
}

// What the fields of one line gave: their values (as many as a row keeps),
// their number and the width they set.
struct TLineFields {
    long double values[TGraphData::kMaxGraphs + 1];
    std::size_t count = 0;
    std::uint16_t digits = 0;

    // One number of the line, the rest of the line's last lower-case "e"
    // known: the first lower-case "e" of the rest, else its first "E", sets
    // the width when it stands in this field.
    void Add(const TFieldScan& scan, const char* field, std::size_t at, std::size_t lastLower) {
        if (scan.exponentLetter != std::string_view::npos) {
            const bool lower = field[scan.exponentLetter] == 'e';
            if ((lower || lastLower == std::string_view::npos || lastLower < at) &&
                scan.exponentLetter + 1 < digits)
                digits = static_cast<std::uint16_t>(scan.exponentLetter + 1);
        }
        if (count <= TGraphData::kMaxGraphs)
            StoreFieldValue(scan, values[count]);
        ++count;
    }
};

TOutputReader::TLineResult TOutputReader::AppendRow(const TLineFields& fields) {
    if (data_.Rows.size() >= TGraphData::kMaxRows) {
        rowsCut_ = true;
        return TLineResult::Row;
    }
    data_.Digits = fields.digits;
    narrowest_ = data_.Rows.empty() ? fields.count : std::min(narrowest_, fields.count);
    widest_ = std::max(widest_, fields.count);
    const std::size_t kept = std::min(fields.count, TGraphData::kMaxGraphs + 1);
    // Room for the most rows of the first row's width at once: no copies as
    // the table grows, and only the pages used are ever touched.
    if (data_.Rows.empty())
        data_.Rows.Reserve(TGraphData::kMaxRows, TGraphData::kMaxRows * kept);
    data_.Rows.Append(fields.values, kept);
    return TLineResult::Row;
}

TOutputReader::TLineResult TOutputReader::ParseLine(std::string_view s) {
    std::string_view rest = s;
    if (header_.SkipFirstColumn) {
        std::size_t sep = rest.find(kFieldSeparator);
        rest = sep == std::string_view::npos ? kNoChars : rest.substr(sep + 1);
    }
    const std::size_t lastLower = rest.rfind('e');
    TLineFields fields;
    fields.digits = data_.Digits;
    const char* const base = rest.data();
    const char* const end = base + rest.size();
    const char* p = base;
    do {
        // A field is a number up to the next separator; an empty field, or
        // one that holds more than a number, is not.
        TFieldScan scan = ScanField(p, end, s.data());
        const char* next = p + scan.length;
        if (!scan.number || next == end || *next != kFieldSeparator)
            return TLineResult::NotData;
        fields.Add(scan, p, static_cast<std::size_t>(p - base), lastLower);
        p = next + 1;
    } while (!(end - p >= 2 && p[0] == kFieldSeparator && p[1] == kFieldSeparator));
    return AppendRow(fields);
}

bool TOutputReader::ParseRawLine(std::string_view line, TLineResult& result) {
    // The common data line: no tabs, numbers two or more spaces apart. It
    // gives what NormaliseLine and ParseLine give; anything else (a single
    // space inside a field, a field that is not a number) goes that way.
    if (std::memchr(line.data(), '\t', line.size()) != nullptr)
        return false;
    const char* const lineStart = line.data();
    const char* const end = lineStart + line.size();
    const char* p = lineStart;
    while (p != end && *p == ' ')
        ++p;
    auto skipRun = [end](const char* q, bool& ends) {
        // At a field's end: two or more spaces, or spaces up to the line end.
        const char* r = SpacesEnd(q, end);
        ends = r == end;
        return r - q >= 2 || ends ? r : nullptr;
    };
    if (header_.SkipFirstColumn) {
        // The first field ends at the first two spaces.
        const char* space =
            static_cast<const char*>(std::memchr(p, ' ', static_cast<std::size_t>(end - p)));
        if (space == nullptr || space + 1 == end || space[1] != ' ')
            return false;
        bool ends = false;
        p = skipRun(space, ends);
        if (ends)
            return false;
    }
    const char* const base = p;
    const std::size_t lastLower =
        std::string_view(base, static_cast<std::size_t>(end - base)).rfind('e');
    TLineFields fields;
    fields.digits = data_.Digits;
    for (;;) {
        TFieldScan scan = ScanField(p, end, lineStart);
        const char* next = p + scan.length;
        if (!scan.number)
            return false;
        bool ends = next == end;
        const char* after = ends ? end : (*next == ' ' ? skipRun(next, ends) : nullptr);
        if (after == nullptr)
            return false;
        fields.Add(scan, p, static_cast<std::size_t>(p - base), lastLower);
        if (ends)
            break;
        p = after;
    }
    result = AppendRow(fields);
    return true;
}

TOutputReader::TLineResult TOutputReader::ReadDataLine(TOutputFile& file) {
    std::string_view line;
    if (!file.ReadLine(line)) {
        ReportReadError(file);
        return TLineResult::End;
    }
    if (file.LineWasCut())
        return TLineResult::NotData;
    TLineResult result{};
    if (ParseRawLine(line, result))
        return result;
    NormaliseLine(line, line_);
    return ParseLine(line_);
}

void TOutputReader::ReadData(std::size_t first) {
    if (first == 0 || !OpenFile())
        return;
    std::size_t n = first;
    bool open = file_.SkipTo(first - 1);
    while (open) {
        TLineResult r = ReadDataLine(file_);
        if (r == TLineResult::End || rowsCut_)
            break;
        if (r == TLineResult::Row) {
            ++n;
            continue;
        }
        if (!header_.PrintInPages)
            break;
        file_.Close();
        n = FindTable(header_.SameHeader ? header_.HeaderLayout : header_.OtherHeader, n - 1);
        open = n != 0 && OpenFile() && file_.SkipTo(n - 1);
    }
    file_.Close();
}

bool TOutputReader::CheckColumns() {
    std::size_t smallest = 0;
    std::size_t largest = 0;
    for (std::size_t i = 0; i < data_.Rows.size(); ++i) {
        std::size_t c = data_.Rows[i].GraphCount();
        smallest = i == 0 ? c : std::min(smallest, c);
        largest = std::max(largest, c);
    }
    data_.GraphCount = static_cast<std::uint16_t>(std::min(smallest, TGraphData::kMaxGraphs));
    // Rows cut to kMaxGraphs graphs can look equal while the file's were not.
    if (smallest != largest || narrowest_ != widest_) {
        ShowMessage("Graph Error", "The number of points is not equal for all calculations.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
        return false;
    }
    return true;
}

void TOutputReader::DefaultTitles() {
    data_.Titles.clear();
    data_.Titles.push_back("X-Axe");
    for (std::size_t k = 1; k <= data_.GraphCount; ++k)
        data_.Titles.push_back("Graph " + std::to_string(k));
}

void TOutputReader::ReadTitles(std::size_t first) {
    const std::string layout(header_.HeaderLayout.value_or(std::string()), 0, kMaxLayoutLength);
    if (!HasTitlesMarker(layout)) {
        DefaultTitles();
        return;
    }
    const std::optional<std::string> upToTitles = CutAfterTitles(layout);
    std::size_t last = 0;
    std::size_t f = 0;
    do {
        f = FindTable(upToTitles, last);
        if (f != 0 && f <= first)
            last = f;
    } while (f != 0 && f < first);
    if (last == 0 || !OpenFile()) {
        DefaultTitles();
        return;
    }
    std::string titlesLine;
    std::string_view s;
    while (file_.LinesRead() + 1 < last && file_.ReadLine(s)) {
        if (!IsBlank(s))
            titlesLine.assign(s);
    }
    ReportReadError(file_);
    file_.Close();

    const std::string layoutLine = TitlesLayoutLine(layout);
    std::size_t i = 0;
    while (i < titlesLine.size() && i < layoutLine.size() && titlesLine[i] == layoutLine[i])
        ++i;
    while (i < titlesLine.size() && (titlesLine[i] == ' ' || titlesLine[i] == '\t'))
        ++i;
    std::string rest = titlesLine.substr(i);
    std::string text;
    if (rest.find('\t') != std::string::npos) {
        text = rest;
        std::replace(text.begin(), text.end(), '\t', kFieldSeparator);
    } else {
        // Runs of three or more spaces count as two; two spaces part titles.
        for (std::size_t k = 0; k < rest.size();) {
            if (rest[k] != ' ') {
                text += rest[k++];
                continue;
            }
            std::size_t run = rest.find_first_not_of(' ', k);
            run = (run == std::string::npos ? rest.size() : run) - k;
            text += run >= 2 ? kFieldSeparator : ' ';
            k += run;
        }
    }
    text.append(2, kFieldSeparator);
    data_.Titles.clear();
    SplitTitles(data_.Titles, data_.GraphCount, text);
}

bool TOutputReader::ReadOutputFile(TColumns columns) {
    data_.Rows.clear();
    narrowest_ = widest_ = 0;
    rowsCut_ = false;
    ioErrorShown_ = false;
    index_ = {};
    ShowHint("Reading outputfile");
    bool result = false;
    std::size_t first = FindTable(header_.HeaderLayout, 0);
    if (first != 0) {
        ReadData(first);
        if (!data_.Rows.empty()) {
            data_.Visible = 0;
            if (CheckColumns()) {
                data_.Visible = AllGraphs(data_.GraphCount);
                ReadTitles(first);
                result = true;
                if (rowsCut_)
                    ShowMessage("Graph Warning",
                                "Too many points in the output file.\rOnly the first " +
                                    std::to_string(TGraphData::kMaxRows) + " points are shown.",
                                MsgIcon::Exclamation, MsgButtons::Ok);
                if (GraphsWereCut())
                    ShowMessage("Graph Warning",
                                "Too many graphs in the output file.\rOnly the first " +
                                    std::to_string(TGraphData::kMaxGraphs) + " graphs are shown.",
                                MsgIcon::Exclamation, MsgButtons::Ok);
            }
        }
    }
    ShowHint("");
    if (!result)
        data_.Rows.clear();
    if (columns == TColumns::Build)
        data_.BuildColumns();
    return result;
}

} // namespace tervan
