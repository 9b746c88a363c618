/*
 * Spreads the numbered pieces of one job over a fixed set of threads and the caller. Run publishes
 * the job under mutex_ and raises generation_, which brings the threads out of Work and into
 * Drain; the caller joins them in Drain after its own side work. Indices are claimed one by one
 * under mutex_ but run outside it. Run returns once none is left or in progress, and then passes
 * on a stored exception.
 */
#include "postprocessor/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace tervan {

namespace {

constexpr std::chrono::microseconds kLinger{200};

} // namespace

TWorkerPool::TWorkerPool(std::size_t workers) {
    try {
        for (std::size_t i = 0; i < workers; ++i)
            threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No more threads: the ones started do the work.
    }
}

TWorkerPool::~TWorkerPool() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

TWorkerPool& TWorkerPool::Shared() {
    // With 8 processors this gives 3 workers, with 2 it gives 1; an unknown count is reported as 0
    // and gives none.
    static TWorkerPool pool(
        std::min<std::size_t>(3, std::max(1U, std::thread::hardware_concurrency()) - 1));
    return pool;
}

void TWorkerPool::Run(std::size_t count, const std::function<void(std::size_t)>& task,
                      const std::function<void()>& alongside) {
    std::exception_ptr failure;
    const auto guarded = [&failure](const auto& work) {
        try {
            work();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::unique_lock run(runLock_, std::try_to_lock);
    if (count == 0 || (count == 1 && !alongside) || threads_.empty() || !run.owns_lock()) {
        if (alongside)
            guarded(alongside);
        for (std::size_t i = 0; i < count; ++i)
            guarded([&] { task(i); });
    } else {
        {
            const std::lock_guard lock(mutex_);
            task_ = &task;
            count_ = count;
            next_ = 0;
            busy_ = 0;
            failure_ = nullptr;
            // Raised under mutex_, so a worker about to sleep cannot miss it; being atomic, it can
            // also be polled in Work without the lock.
            ++generation_;
        }
        wake_.notify_all();
        if (alongside)
            guarded(alongside);
        Drain();
        std::unique_lock lock(mutex_);
        // Both conditions are needed: the last index may be claimed while its task still runs, and
        // that task uses objects owned by the caller.
        done_.wait(lock, [this] { return next_ >= count_ && busy_ == 0; });
        // A worker that wakes late finds null here and leaves Drain without touching a task that
        // may be gone.
        task_ = nullptr;
        if (!failure)
            failure = std::exchange(failure_, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TWorkerPool::Work() {
    unsigned long seen = 0;
    for (;;) {
        // A paint asks for several runs one after another: a worker that
        // has just been busy looks for the next one for a moment before it
        // sleeps, so that it needs no waking (which can take longer than a
        // run on a loaded machine).
        const auto until = std::chrono::steady_clock::now() + kLinger;
        while (generation_.load(std::memory_order_acquire) == seen &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
            if (stop_)
                return;
            seen = generation_;
        }
        Drain();
    }
}

void TWorkerPool::Drain() {
    std::unique_lock lock(mutex_);
    while (task_ != nullptr && next_ < count_) {
        const std::size_t i = next_++;
        const std::function<void(std::size_t)>& task = *task_;
        // Counted before the lock is released, so that Run cannot return while the task is in use.
        ++busy_;
        lock.unlock();
        try {
            task(i);
        } catch (...) {
            const std::lock_guard failed(mutex_);
            if (!failure_)
                failure_ = std::current_exception();
        }
        lock.lock();
        --busy_;
    }
    if (next_ >= count_ && busy_ == 0)
        done_.notify_all();
}

} // namespace tervan
