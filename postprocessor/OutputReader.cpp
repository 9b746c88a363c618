/*
 * Reads a table out of a simulator output file into data_: FindTable matches the header layout,
 * ReadData collects the rows, CheckColumns demands equal widths, and ReadTitles goes back for the
 * column names. The steps pass places on as line numbers counted from 1, with 0 for not found, and
 * those that read open the file afresh; the line index keeps that cheap. Rows come one by one or
 * in batches. ReadOutputFile runs the steps in that order and first resets the state they share,
 * such as the row widths and the flag that limits error messages to one.
 */
#include "postprocessor/OutputReader.h"

#include "platform/MessageService.h"
#include "postprocessor/FieldNumber.h"
#include "postprocessor/HeaderLayout.h"
#include "postprocessor/RowBatches.h"
#include "shell/FileUtils.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace tervan {

namespace {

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

std::uint32_t AllGraphs(std::size_t count) {
    // Shifting a 32-bit value by 32 is undefined, so the full set is spelt out; 3 graphs give
    // binary 111.
    return count >= 32 ? 0xFFFFFFFFU : (std::uint32_t{1} << count) - 1;
}

} // namespace

void SplitTitles(std::vector<std::string>& titles, std::size_t graphCount, std::string_view text) {
    std::size_t offset = 0;
    // An empty field ends the list. With two graphs and the fields TIME and V(1), the title of the
    // second graph is missing and becomes "Graph 2". Entry 0 belongs to the x axis, hence
    // graphCount + 1 titles.
    do {
        std::size_t sep = std::min(text.find(kFieldSeparator, offset), text.size());
        if (titles.size() <= graphCount)
            titles.emplace_back(text.substr(offset, sep - offset));
        offset = sep + 1;
    } while (offset < text.size() && text[offset] != kFieldSeparator);
    while (titles.size() <= graphCount)
        titles.push_back("Graph " + std::to_string(titles.size()));
}

TOutputReader::TOutputReader(TGraphData& data, const THeaderInfo& header, THintTextTarget* hints)
    : data_(data), header_(header), hints_(hints) {
    // The machine is shared with the simulator and the desktop: a few
    // threads give most of the gain.
    const std::size_t processors = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown; the limit on bytes then keeps
    // batches from starting, as it does with one processor.
    batchWorkers_ = std::min<std::size_t>(processors, 4);
    batchMinBytes_ = processors >= 2 ? 256 * 1024 : std::numeric_limits<std::size_t>::max();
}

void TOutputReader::ShowHint(const std::string& text) {
    if (hints_ != nullptr)
        hints_->SetText(text);
}

bool TOutputReader::OpenFile() {
    int err = file_.Open(data_.FileName);
    if (err == 0)
        return true;
    // The flag is cleared at the start of ReadOutputFile, so repeated opens of a failing file show
    // one message.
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

TOutputReader::TLineResult TOutputReader::AppendRow(const TLineFields& fields) {
    if (data_.Rows.size() >= TGraphData::kMaxRows) {
        // A row beyond the limit is dropped but still reported as a row; rowsCut_ is what ends the
        // reading in ReadData.
        rowsCut_ = true;
        return TLineResult::Row;
    }
    data_.Digits = fields.digits;
    narrowest_ = data_.Rows.empty() ? fields.count : std::min(narrowest_, fields.count);
    widest_ = std::max(widest_, fields.count);
    const std::size_t kept = fields.Kept();
    // Room for the most rows of the first row's width at once: no copies as
    // the table grows, and only the pages used are ever touched.
    if (data_.Rows.empty())
        data_.Rows.Reserve(TGraphData::kMaxRows, TGraphData::kMaxRows * kept);
    data_.Rows.Append(fields.values, kept);
    return TLineResult::Row;
}

TOutputReader::TLineResult TOutputReader::ParseLine(std::string_view normalised) {
    TLineFields fields;
    fields.digits = data_.Digits;
    return ParseNormalisedLine(normalised, header_.SkipFirstColumn, fields) ? AppendRow(fields)
                                                                            : TLineResult::NotData;
}

TOutputReader::TLineResult TOutputReader::ReadDataLine(TOutputFile& file) {
    std::string_view line;
    if (!file.ReadLine(line)) {
        ReportReadError(file);
        return TLineResult::End;
    }
    // The rest of a cut line is lost, so its fields could be incomplete; it counts as no data and
    // ends the table or page.
    if (file.LineWasCut())
        return TLineResult::NotData;
    TLineFields fields;
    fields.digits = data_.Digits;
    return ParseDataLine(line, header_.SkipFirstColumn, fields, line_) ? AppendRow(fields)
                                                                       : TLineResult::NotData;
}

bool TOutputReader::CanReadInBatches() const {
    // Batches take rows of the shape the table has so far.
    return !data_.Rows.empty() && narrowest_ == widest_ && !rowsCut_ &&
           data_.Rows.size() < TGraphData::kMaxRows && file_.BytesLeft() >= batchMinBytes_;
}

std::size_t TOutputReader::ReadInBatches() {
    const TRowBatchPlan plan{header_.SkipFirstColumn, widest_,
                             TGraphData::kMaxRows - data_.Rows.size(), batchWorkers_};
    const TRowBatchResult read = ReadRowBatches(file_, plan, data_.Rows);
    data_.Digits = std::min(data_.Digits, read.Digits);
    ReportReadError(file_);
    return read.Rows;
}

void TOutputReader::ReadData(std::size_t first) {
    if (first == 0 || !OpenFile())
        return;
    // n is the number of the next line to read, which lets the loop close the file and find its
    // place again with SkipTo(n - 1).
    std::size_t n = first;
    bool open = file_.SkipTo(first - 1);
    bool batches = true; // once at the start of the table and of every page
    while (open) {
        if (batches && CanReadInBatches()) {
            // Cleared so that the line which stopped the batches goes through ReadDataLine, which
            // decides whether the page has ended.
            batches = false;
            n += ReadInBatches();
            // On from the line that ended them, one by one.
            file_.Close();
            open = OpenFile() && file_.SkipTo(n - 1);
            continue;
        }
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
        batches = true;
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
    // ReadTitles depends on this count to know how many titles to make, so the check comes first.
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
    // Layout lines after the titles would shift the place found, so the search uses the layout up
    // to the titles, and its result is the first line with content after them.
    const std::optional<std::string> upToTitles = CutAfterTitles(layout);
    std::size_t last = 0;
    std::size_t f = 0;
    // Walks from table to table and keeps in last the latest place not beyond first, so the titles
    // belong to the table whose rows were read.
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
    // Reads the lines before last and keeps the latest one with content, which is the titles line
    // even when blank lines follow it.
    while (file_.LinesRead() + 1 < last && file_.ReadLine(s)) {
        if (!IsBlank(s))
            titlesLine.assign(s);
    }
    ReportReadError(file_);
    file_.Close();

    const std::string layoutLine = TitlesLayoutLine(layout);
    std::size_t i = 0;
    // With the layout line "# \TITLES" and the file line "# TIME  V(1)", the equal characters "# "
    // are passed over and "TIME  V(1)" stays.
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
    // The two separators make the empty field at which SplitTitles stops.
    text.append(2, kFieldSeparator);
    data_.Titles.clear();
    SplitTitles(data_.Titles, data_.GraphCount, text);
}

bool TOutputReader::ReadOutputFile(TColumns columns) {
    data_.Rows.clear();
    narrowest_ = widest_ = 0;
    rowsCut_ = false;
    ioErrorShown_ = false;
    // The file may have changed under the same name since the last read, and Open would keep the
    // offsets recorded for that path.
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
    // Rows already read are dropped on failure, before the columns are built, so no columns come
    // from a rejected table.
    if (!result)
        data_.Rows.clear();
    if (columns == TColumns::Build)
        data_.BuildColumns();
    return result;
}

} // namespace tervan
