/*
 * Forks and execs a program, then blocks until it ends, relaying signals to it meanwhile. Parent
 * and child share a close-on-exec pipe: a successful exec closes its write end, so the parent
 * reads end of file, while a failed start step sends its errno. The child's group and the last
 * signal live in file-wide variables that the handler uses, so one run at a time can be tracked.
 */
#include "platform/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tervan {

namespace {

constexpr int kForwarded[] = {SIGINT, SIGTERM, SIGHUP};

// The group of the running child, for the signal handler.
volatile std::sig_atomic_t gChildGroup = 0;
volatile std::sig_atomic_t gSignalReceived = 0;

void Forward(int sig) {
    gSignalReceived = sig;
    // The negated id addresses the whole group; 0 means no child is running and must not reach
    // kill, where it would name this process's own group.
    if (gChildGroup > 0)
        kill(-static_cast<pid_t>(gChildGroup), sig);
}

// Reports errno through the pipe and ends the child.
[[noreturn]] void FailInChild(int report) {
    int err = errno;
    ssize_t ignored = write(report, &err, sizeof err);
    (void)ignored;
    // _exit skips the exit handlers and stdio buffers that fork copied from the parent.
    _exit(127);
}

// In the child after fork: only async-signal-safe calls.
[[noreturn]] void StartInChild(const TChildLaunch& launch, char* const* argv, pid_t parent,
                               int report) {
    auto fail = [report] { FailInChild(report); };
    if (prctl(PR_SET_PDEATHSIG, launch.ParentDeathSignal) != 0)
        fail();
    if (getppid() != parent) // the parent died before the line above
        _exit(127);
    setpgid(0, 0);
    // Forward is inherited across fork and would only record a signal here, as gChildGroup is
    // still 0 in the child.
    for (int sig : kForwarded)
        signal(sig, SIG_DFL);
    // The signal mask survives exec, so without this the program would start with the caller's
    // blocked signals.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!launch.Stdin.empty()) {
        int fd = open(launch.Stdin.c_str(), O_RDONLY);
        if (fd < 0 || dup2(fd, 0) < 0)
            fail();
        close(fd);
    }
    if (!launch.Stdout.empty()) {
        int fd = open(launch.Stdout.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0 || dup2(fd, 1) < 0)
            fail();
        close(fd);
    }
    // Runs after the Stdout file is in place, so this flag overrides it; StderrToStdout then
    // follows wherever stdout points by now.
    if (launch.StdoutToStderr && dup2(2, 1) < 0)
        fail();
    if (launch.StderrToStdout && dup2(1, 2) < 0)
        fail();
    // Comes after the opens, so relative Stdin and Stdout paths resolve against the caller's
    // directory, not WorkDir.
    if (!launch.WorkDir.empty() && chdir(launch.WorkDir.c_str()) != 0)
        fail();
    execvp(argv[0], argv);
    FailInChild(report);
}

} // namespace

TChildResult RunChild(const TChildLaunch& launch) {
    TChildResult result;
    std::vector<std::string> args = launch.Args;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    if (args.empty()) {
        result.StartError = EINVAL;
        return result;
    }

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        result.StartError = errno;
        return result;
    }
    // The handlers are in place before the child exists, so no signal is lost
    // between its start and the wait.
    struct sigaction forward {};
    forward.sa_handler = Forward;
    sigemptyset(&forward.sa_mask);
    struct sigaction previous[std::size(kForwarded)];
    gSignalReceived = 0;
    for (std::size_t i = 0; i < std::size(kForwarded); ++i)
        sigaction(kForwarded[i], &forward, &previous[i]);

    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        StartInChild(launch, argv.data(), parent, report[1]);
    // While the parent held this end open, the read below would never see end of file.
    close(report[1]);
    if (pid < 0) {
        result.StartError = errno;
    } else {
        setpgid(pid, pid); // also here, so the group exists before any signal is passed on
        gChildGroup = static_cast<std::sig_atomic_t>(pid);
        // A signal that came before gChildGroup was set was only recorded, so it is passed on
        // here.
        if (gSignalReceived != 0)
            kill(-pid, gSignalReceived);
        int err = 0;
        ssize_t n;
        while ((n = read(report[0], &err, sizeof err)) < 0 && errno == EINTR) {
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        gChildGroup = 0;
        // A whole int is a reported start error; end of file gives 0 bytes, and the wait status
        // counts instead.
        if (n == static_cast<ssize_t>(sizeof err))
            result.StartError = err != 0 ? err : ENOEXEC;
        else
            result.Status = status;
    }
    close(report[0]);
    for (std::size_t i = 0; i < std::size(kForwarded); ++i)
        sigaction(kForwarded[i], &previous[i], nullptr);
    result.SignalReceived = gSignalReceived;
    return result;
}

void EndBySignal(int sig) {
    signal(sig, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(sig);
    // Reached only if raise returns; SIGINT, which is 2, would then give status 130.
    _exit(128 + sig);
}

} // namespace tervan
