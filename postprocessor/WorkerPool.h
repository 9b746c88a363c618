#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tervan {

// A few threads kept waiting for the short parallel parts of a paint, where
// starting threads each time would cost as much as the work they share.
// Run hands out the indices of a task to the workers and the calling thread
// and returns when every index is done. One Run at a time uses the workers;
// a Run that finds them busy (another thread's, or a task's own nested Run)
// does its work alone on its own thread, so a Run never waits for another.
class TWorkerPool {
public:
    explicit TWorkerPool(std::size_t workers);
    ~TWorkerPool();
    TWorkerPool(const TWorkerPool&) = delete;
    TWorkerPool& operator=(const TWorkerPool&) = delete;

    // The process's pool for painting graphs: at most three workers beside
    // the painting thread (the machine is shared with the simulator and
    // more), none on a single processor. Started at its first use, stopped
    // and joined at exit.
    static TWorkerPool& Shared();

    // The threads a Run may use, the calling one included.
    std::size_t Lanes() const { return threads_.size() + 1; }

    // Calls task(i) once for each i in [0, count), and alongside() on the
    // calling thread while the workers start on the tasks (what must stay
    // on this thread); the first exception thrown is thrown again here once
    // all have ended.
    void Run(std::size_t count, const std::function<void(std::size_t)>& task,
             const std::function<void()>& alongside = {});

private:
    void Work();
    // Takes indices of the current Run until none is left.
    void Drain();

    std::vector<std::thread> threads_;
    std::mutex runLock_; // held by the Run that has the workers
    std::mutex mutex_;   // guards what follows
    std::condition_variable wake_, done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0, next_ = 0, busy_ = 0;
    std::atomic<unsigned long> generation_ = 0;
    bool stop_ = false;
    std::exception_ptr failure_;
};

} // namespace tervan
