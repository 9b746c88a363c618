/*
 * Starts a command as a child process and measures it. The start records a steady-clock time just
 * before the spawn; the wait reaps the child, takes its CPU time and peak memory from the kernel's
 * accounting, and has a second thread kill it at the limit. A failed start travels on as pid 0
 * with its reason, so the wait can be called on it too. A started child is to be waited for once,
 * as the wait reaps it.
 */
#include "bench/peers/ProcessTimer.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tervan::peers {

TStartedProcess StartProcess(const std::vector<std::string>& argv, const std::string& logPath) {
    TStartedProcess process;
    // The pointers borrow the strings of argv, which must hold at least the program's name.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    const char* out = logPath.empty() ? "/dev/null" : logPath.c_str();
    posix_spawn_file_actions_addopen(&files, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Added after the open of 1, so that errors follow the output into the same file.
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    process.Start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, args[0], &files, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (err != 0)
        process.Error = std::string("cannot start ") + argv[0] + ": " + std::strerror(err);
    else
        process.Pid = pid;
    return process;
}

TProcessRun WaitProcess(const TStartedProcess& process, std::chrono::seconds limit) {
    TProcessRun run;
    if (process.Pid == 0) {
        run.Error = process.Error;
        return run;
    }
    // A watchdog ends a run that passes the limit.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool killed = false;
    // Counted from the start, not from this call: with a limit of 20 s and 5 s gone, 15 s are
    // left.
    const auto deadline = process.Start + limit;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // False when the deadline came before finished was set.
        if (!done.wait_until(lock, deadline, [&] { return finished; })) {
            killed = true;
            kill(process.Pid, SIGKILL);
        }
    });
    int status = 0;
    rusage usage{};
    // A signal handled here can interrupt the wait before the child has ended.
    while (wait4(process.Pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto end = std::chrono::steady_clock::now();
    {
        // Set under the lock, or the watchdog could miss the notification between its test and its
        // sleep.
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();

    run.WallSeconds = std::chrono::duration<double>(end - process.Start).count();
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    run.CpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.PeakKilobytes = usage.ru_maxrss;
    // Read without the lock, since the watchdog has been joined.
    run.TimedOut = killed;
    run.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TProcessRun RunProcess(const std::vector<std::string>& argv, std::chrono::seconds limit,
                       const std::string& logPath) {
    return WaitProcess(StartProcess(argv, logPath), limit);
}

} // namespace tervan::peers
