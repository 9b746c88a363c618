#include "postprocessor/TableText.h"

#include "postprocessor/FifteenDigits.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <memory>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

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
// Formatting is most of the work; beyond a few threads the writing and the
// machine's other load decide.
constexpr std::size_t kMaxWorkers = 4;

// The text of rows first ... last - 1 at p; returns its end.
char* WriteRows(const TGraphData& data, std::size_t first, std::size_t last, std::size_t values,
                char separator, char* p) {
    static constexpr long double kMissing = 0; // a row shorter than the table
    for (std::size_t i = first; i < last; ++i) {
        const std::span<const long double> items = data.Rows[i].Items();
        if (items.size() >= values) {
            p = WriteFifteenDigitsLine(p, items.data(), values, separator);
        } else {
            for (std::size_t k = 0; k < values; ++k) {
                p = WriteFifteenDigits(p, k < items.size() ? items[k] : kMissing);
                *p++ = k + 1 < values ? separator : '\n';
            }
        }
    }
    return p;
}

// Room for the text of one piece of rows.
struct TPieceBuffer {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
};

// The rows in pieces of chunkRows rows, pieces formatted side by side by
// several threads in rounds: in each round every thread makes one piece, and
// while the next round is made into the other half of the buffers this one's
// pieces go to the sink in order.
bool WriteRowsInParallel(const TGraphData& data, std::size_t values, char separator,
                         std::size_t chunkRows, std::size_t bufferSize, std::size_t workers,
                         const std::function<bool(std::string_view)>& sink) {
    const std::size_t rows = data.Rows.size();
    const std::size_t chunks = (rows + chunkRows - 1) / chunkRows;
    const std::size_t rounds = (chunks + workers - 1) / workers;
    std::vector<TPieceBuffer> buffers(2 * workers);
    for (TPieceBuffer& b : buffers)
        b.bytes = std::make_unique_for_overwrite<char[]>(bufferSize);
    std::atomic<bool> stop = false;
    auto format = [&](std::size_t round, std::size_t worker) {
        TPieceBuffer& b = buffers[(round % 2) * workers + worker];
        const std::size_t first = (round * workers + worker) * chunkRows;
        b.size = 0;
        if (first < rows && !stop.load(std::memory_order_relaxed))
            b.size =
                static_cast<std::size_t>(WriteRows(data, first, std::min(rows, first + chunkRows),
                                                   values, separator, b.bytes.get()) -
                                         b.bytes.get());
    };
    std::barrier sync(static_cast<std::ptrdiff_t>(workers));
    std::vector<std::jthread> threads;
    std::size_t started = 1; // the calling thread is worker 0
    try {
        for (; started < workers; ++started)
            threads.emplace_back([&, worker = started] {
                for (std::size_t r = 0; r < rounds; ++r) {
                    format(r, worker);
                    sync.arrive_and_wait();
                }
            });
    } catch (const std::system_error&) {
        // No more threads: this one makes the missing workers' pieces.
        for (std::size_t w = started; w < workers; ++w)
            sync.arrive_and_drop();
    }
    bool ok = true;
    for (std::size_t r = 0; r < rounds; ++r) {
        format(r, 0);
        for (std::size_t w = started; w < workers; ++w)
            format(r, w);
        sync.arrive_and_wait();
        for (std::size_t w = 0; w < workers && ok; ++w) {
            const TPieceBuffer& b = buffers[(r % 2) * workers + w];
            if (b.size != 0 && !sink(std::string_view(b.bytes.get(), b.size))) {
                ok = false;
                stop = true;
            }
        }
    }
    return ok;
}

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
    // A row takes at most a separator and the longest number a value, and
    // the last number needs its room for the blocks it stores.
    const std::size_t values = std::size_t{data.GraphCount} + 1;
    const std::size_t rowRoom = values * (kFifteenDigitsMaxLength + 1) + kFifteenDigitsRoom;
    const std::size_t chunkRows = std::max<std::size_t>(1, kPieceSize / rowRoom);
    const std::size_t bufferSize = chunkRows * rowRoom;
    const std::size_t rows = data.Rows.size();
    const std::size_t chunks = (rows + chunkRows - 1) / chunkRows;
    const std::size_t workers =
        std::min({kMaxWorkers, std::size_t{std::thread::hardware_concurrency()}, chunks});
    if (workers >= 2)
        return WriteRowsInParallel(data, values, separator, chunkRows, bufferSize, workers, sink);
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    for (std::size_t first = 0; first < rows; first += chunkRows) {
        const char* end = WriteRows(data, first, std::min(rows, first + chunkRows), values,
                                    separator, buffer.get());
        if (!sink(std::string_view(buffer.get(), static_cast<std::size_t>(end - buffer.get()))))
            return false;
    }
    return true;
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
