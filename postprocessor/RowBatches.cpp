#include "postprocessor/RowBatches.h"

#include "postprocessor/DataLine.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tervan {

namespace {

// A batch is about this many bytes of the file: large enough that handing
// it over costs little, small enough to stay in the cache and to keep every
// worker busy.
constexpr std::size_t kBatchBytes = 64 * 1024;

// A block of whole lines of the file, as the file holds them.
struct TBatch {
    std::unique_ptr<char[]> bytes;
    std::size_t capacity = 0;
    std::size_t size = 0;
    std::size_t lines = 0;    // lines in it; the last may lack its line end
    std::size_t firstRow = 0; // the place of its first line among the rows read
    // Filled in by the worker: the leading lines that are rows of the shape.
    std::size_t regular = 0;
    std::uint16_t digits = 0xFFFF;
    bool done = false;

    void Reserve(std::size_t room) {
        if (room <= capacity)
            return;
        auto grown = std::make_unique_for_overwrite<char[]>(room);
        if (size != 0)
            std::memcpy(grown.get(), bytes.get(), size);
        bytes = std::move(grown);
        capacity = room;
    }
};

// Makes the pages of the values about to be written present in one call
// rather than a fault for each page on first touch; where the system cannot,
// the faults do it as before.
void Prefault(long double* values, std::size_t count) {
    static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(values) & ~(page - 1);
    const auto to = reinterpret_cast<std::uintptr_t>(values + count);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
}

class TBatchReader {
public:
    // Rows of width values each start at values.
    TBatchReader(const TRowBatchPlan& plan, long double* values, std::size_t width)
        : plan_(plan), width_(width), values_(values) {}

    ~TBatchReader() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        work_.notify_all();
        workers_.clear(); // joins
    }

    // Starts up to count workers; fewer (or none) when threads are short.
    void StartWorkers(std::size_t count) {
        try {
            for (std::size_t i = 0; i < count; ++i)
                workers_.emplace_back([this] { Work(); });
        } catch (const std::system_error&) {
        }
    }
    bool HasWorkers() const { return !workers_.empty(); }

    void Submit(TBatch& batch) {
        if (!HasWorkers()) {
            Convert(batch);
            batch.done = true;
            return;
        }
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(&batch);
        }
        work_.notify_one();
    }

    void WaitFor(TBatch& batch) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return batch.done; });
    }

    // Once the rows are known to end, batches still waiting need no work.
    void Abandon() { abandoned_.store(true, std::memory_order_relaxed); }

private:
    void Work() {
        for (;;) {
            TBatch* batch = nullptr;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [&] { return closing_ || !queue_.empty(); });
                if (queue_.empty())
                    return;
                batch = queue_.front();
                queue_.pop_front();
            }
            if (!abandoned_.load(std::memory_order_relaxed))
                Convert(*batch);
            {
                std::lock_guard lock(mutex_);
                batch->done = true;
            }
            done_.notify_all();
        }
    }

    // Reads the lines as TOutputFile hands them out; a line it would decode
    // ends the rows here, the reader one by one takes it from there.
    void Convert(TBatch& batch) const {
        TLineFields fields;
        std::string scratch;
        batch.regular = 0;
        batch.digits = 0xFFFF;
        const char* p = batch.bytes.get();
        const char* const end = p + batch.size;
        Prefault(values_ + batch.firstRow * width_, batch.lines * width_);
        for (std::size_t i = 0; i < batch.lines; ++i) {
            const char* nl =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            std::string_view line(p, static_cast<std::size_t>((nl != nullptr ? nl : end) - p));
            p = nl != nullptr ? nl + 1 : end;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (!TOutputFile::IsPlainAscii(line))
                return;
            fields.count = 0;
            fields.digits = 0xFFFF;
            if (!ParseDataLine(line, plan_.SkipFirstColumn, fields, scratch) ||
                fields.count != plan_.FieldCount)
                return;
            std::memcpy(values_ + (batch.firstRow + i) * width_, fields.values,
                        width_ * sizeof(long double));
            batch.digits = std::min(batch.digits, fields.digits);
            ++batch.regular;
        }
    }

    const TRowBatchPlan& plan_;
    const std::size_t width_;
    long double* const values_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::deque<TBatch*> queue_;
    bool closing_ = false;
    std::atomic<bool> abandoned_ = false;
    std::vector<std::jthread> workers_;
};

// Takes the file's bytes block by block from where its next line starts,
// cuts each block after its last line end, counts its lines and records
// their starts in the file's line index.
class TBlockSource {
public:
    explicit TBlockSource(TOutputFile& file)
        : file_(file), offset_(file.Offset()), lines_(file.LinesRead()) {}

    // The next lines, up to linesLeft, into batch; false when there are none
    // (the end of the file, a read error, or a line longer than the reader
    // keeps, which ends the rows).
    bool Next(TBatch& batch, std::size_t linesLeft) {
        if (stopped_)
            return false;
        batch.size = 0;
        batch.lines = 0;
        batch.done = false;
        batch.Reserve(kBatchBytes + carry_.size());
        std::memcpy(batch.bytes.get(), carry_.data(), carry_.size());
        batch.size = carry_.size();
        carry_.clear();
        std::size_t whole = 0; // bytes up to and including the last line end
        while (!ended_) {
            const std::size_t want = std::max(kBatchBytes, batch.size / 2);
            batch.Reserve(batch.size + want);
            const std::ptrdiff_t got = file_.ReadAt(offset_ + static_cast<off_t>(batch.size),
                                                    batch.bytes.get() + batch.size, want);
            if (got < 0)
                return false;
            const std::size_t before = batch.size;
            batch.size += static_cast<std::size_t>(got);
            ended_ = static_cast<std::size_t>(got) < want;
            const void* last = memrchr(batch.bytes.get() + before, '\n', batch.size - before);
            if (last != nullptr) {
                whole =
                    static_cast<std::size_t>(static_cast<const char*>(last) - batch.bytes.get()) +
                    1;
                break;
            }
            if (batch.size > TOutputFile::kMaxLineLength) {
                stopped_ = true;
                return false;
            }
        }
        // At the end a last line without its line end is a line too.
        if (whole == 0 && ended_)
            whole = batch.size;
        if (whole == 0)
            return false;
        const char* const base = batch.bytes.get();
        const char* p = base;
        const char* const end = base + whole;
        while (p != end && batch.lines < linesLeft) {
            const char* nl =
                static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            // A line the file reader would cut ends the rows before it.
            if ((nl != nullptr ? nl : end) - p >
                static_cast<std::ptrdiff_t>(TOutputFile::kMaxLineLength)) {
                stopped_ = true;
                break;
            }
            p = nl != nullptr ? nl + 1 : end;
            ++batch.lines;
            file_.RecordLineStart(lines_ + batch.lines, offset_ + (p - base));
        }
        const std::size_t used = static_cast<std::size_t>(p - base);
        carry_.assign(base + used, batch.size - used);
        batch.size = used;
        offset_ += static_cast<off_t>(used);
        lines_ += batch.lines;
        return batch.lines != 0;
    }

private:
    TOutputFile& file_;
    off_t offset_;         // where the carried bytes start
    std::size_t lines_;    // lines before offset_
    std::string carry_;    // bytes read beyond the last batch's last line
    bool ended_ = false;   // the file has no more bytes
    bool stopped_ = false; // a line too long was found
};

} // namespace

TRowBatchResult ReadRowBatches(TOutputFile& file, const TRowBatchPlan& plan, TGraphRows& rows) {
    TRowBatchResult result;
    if (plan.MaxRows == 0 || plan.FieldCount == 0)
        return result;
    const std::size_t width = std::min(plan.FieldCount, TGraphData::kMaxGraphs + 1);
    const std::size_t base = rows.size();
    long double* values = rows.AppendUnset(plan.MaxRows, width);
    {
        TBatchReader reader(plan, values, width);
        reader.StartWorkers(plan.Workers);
        // Two batches a worker in flight: one being converted, one waiting.
        std::vector<TBatch> ring(reader.HasWorkers() ? 2 * plan.Workers + 1 : 1);
        std::size_t submitted = 0;
        std::size_t taken = 0; // batches whose rows were counted
        std::size_t lines = 0;
        bool ended = false;
        auto take = [&](TBatch& batch) {
            reader.WaitFor(batch);
            if (ended)
                return;
            result.Rows += batch.regular;
            result.Digits = std::min(result.Digits, batch.digits);
            if (batch.regular < batch.lines) {
                ended = true;
                reader.Abandon();
            }
        };
        TBlockSource source(file);
        while (!ended && lines < plan.MaxRows) {
            TBatch& batch = ring[submitted % ring.size()];
            if (submitted >= ring.size())
                take(ring[taken++ % ring.size()]);
            if (ended || !source.Next(batch, plan.MaxRows - lines))
                break;
            batch.firstRow = lines;
            lines += batch.lines;
            reader.Submit(batch);
            ++submitted;
        }
        // Every batch handed out is waited for: its worker writes the values.
        while (taken < submitted)
            take(ring[taken++ % ring.size()]);
    }
    rows.Truncate(base + result.Rows);
    return result;
}

} // namespace tervan
