#include "postprocessor/WorkerPool.h"

#include <algorithm>
#include <system_error>
#include <utility>

namespace tervan {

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
    static TWorkerPool pool(
        std::min<std::size_t>(3, std::max(1U, std::thread::hardware_concurrency()) - 1));
    return pool;
}

void TWorkerPool::Run(std::size_t count, const std::function<void(std::size_t)>& task) {
    std::unique_lock run(runLock_, std::try_to_lock);
    if (count <= 1 || threads_.empty() || !run.owns_lock()) {
        std::exception_ptr failure;
        for (std::size_t i = 0; i < count; ++i) {
            try {
                task(i);
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }
        if (failure)
            std::rethrow_exception(failure);
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        busy_ = 0;
        failure_ = nullptr;
        ++generation_;
    }
    wake_.notify_all();
    Drain();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return next_ >= count_ && busy_ == 0; });
    task_ = nullptr;
    if (failure_)
        std::rethrow_exception(std::exchange(failure_, nullptr));
}

void TWorkerPool::Work() {
    unsigned long seen = 0;
    for (;;) {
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
