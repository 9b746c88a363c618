#include "postprocessor/TableText.h"

#include "postprocessor/FifteenDigits.h"

#include <algorithm>
#include <atomic>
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

constexpr std::size_t kPieceSize = 128 * 1024;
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

// The rows in pieces of chunkRows rows, one after the other.
bool WriteRowsHere(const TGraphData& data, std::size_t values, char separator,
                   std::size_t chunkRows, std::size_t bufferSize,
                   const std::function<bool(std::string_view)>& sink) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
    const std::size_t rows = data.Rows.size();
    for (std::size_t first = 0; first < rows; first += chunkRows) {
        const char* end = WriteRows(data, first, std::min(rows, first + chunkRows), values,
                                    separator, buffer.get());
        if (!sink(std::string_view(buffer.get(), static_cast<std::size_t>(end - buffer.get()))))
            return false;
    }
    return true;
}

// Room for the text of one piece of rows, and which piece it holds.
struct TPieceSlot {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    // Piece p may be made into this slot once written == p / slots (the
    // slot's earlier pieces are written out); it is ready once made == that
    // plus one.
    std::atomic<std::size_t> made = 0;
    std::atomic<std::size_t> written = 0;
};

// The rows in pieces of chunkRows rows, made by worker threads that each
// take the next piece not yet taken and format it into its slot of a ring,
// while this thread writes the finished pieces to the sink in order. A
// worker waits only when the ring is full, this thread only for the next
// piece.
bool WriteRowsInParallel(const TGraphData& data, std::size_t values, char separator,
                         std::size_t chunkRows, std::size_t bufferSize, std::size_t workers,
                         const std::function<bool(std::string_view)>& sink) {
    const std::size_t rows = data.Rows.size();
    const std::size_t pieces = (rows + chunkRows - 1) / chunkRows;
    std::vector<TPieceSlot> slots(2 * workers);
    for (TPieceSlot& s : slots)
        s.bytes = std::make_unique_for_overwrite<char[]>(bufferSize);
    std::atomic<std::size_t> next = 0;
    std::atomic<bool> stop = false;
    auto work = [&] {
        for (;;) {
            const std::size_t p = next.fetch_add(1, std::memory_order_relaxed);
            if (p >= pieces)
                return;
            TPieceSlot& slot = slots[p % slots.size()];
            const std::size_t round = p / slots.size();
            for (std::size_t w = slot.written.load(std::memory_order_acquire); w != round;
                 w = slot.written.load(std::memory_order_acquire))
                slot.written.wait(w, std::memory_order_acquire);
            slot.size = 0;
            if (!stop.load(std::memory_order_relaxed)) {
                const std::size_t first = p * chunkRows;
                const char* end = WriteRows(data, first, std::min(rows, first + chunkRows), values,
                                            separator, slot.bytes.get());
                slot.size = static_cast<std::size_t>(end - slot.bytes.get());
            }
            slot.made.store(round + 1, std::memory_order_release);
            slot.made.notify_one();
        }
    };
    std::vector<std::jthread> threads;
    try {
        for (std::size_t w = 0; w < workers; ++w)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        if (threads.empty())
            return WriteRowsHere(data, values, separator, chunkRows, bufferSize, sink);
    }
    bool ok = true;
    for (std::size_t p = 0; p < pieces; ++p) {
        TPieceSlot& slot = slots[p % slots.size()];
        const std::size_t round = p / slots.size();
        for (std::size_t m = slot.made.load(std::memory_order_acquire); m != round + 1;
             m = slot.made.load(std::memory_order_acquire))
            slot.made.wait(m, std::memory_order_acquire);
        if (ok && slot.size != 0 && !sink(std::string_view(slot.bytes.get(), slot.size))) {
            ok = false;
            stop = true;
        }
        slot.written.store(round + 1, std::memory_order_release);
        slot.written.notify_one();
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
    return WriteRowsHere(data, values, separator, chunkRows, bufferSize, sink);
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
