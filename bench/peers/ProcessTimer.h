#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tervan::peers {

// One finished (or stopped) run of a command as a whole process.
struct TProcessRun {
    double WallSeconds = 0;
    double CpuSeconds = 0; // user and system time of the process and its children
    long PeakKilobytes = 0;
    int ExitStatus = -1; // -1 when it was killed or could not start
    bool TimedOut = false;
    std::string Error; // why it could not start
};

// Runs argv[0] (looked up along PATH) with the arguments, its standard input
// from /dev/null and its output to logPath (or thrown away), and waits for it;
// a run that passes the limit is killed.
TProcessRun RunProcess(const std::vector<std::string>& argv, std::chrono::seconds limit,
                       const std::string& logPath = "");

// The same in two halves, for a program that runs while something else is
// watched: the process started (0 when it could not be, with the reason in
// error), and waited for with its figures counted from start.
struct TStartedProcess {
    int Pid = 0;
    std::chrono::steady_clock::time_point Start;
    std::string Error;
};
TStartedProcess StartProcess(const std::vector<std::string>& argv, const std::string& logPath = "");
TProcessRun WaitProcess(const TStartedProcess& process, std::chrono::seconds limit);

} // namespace tervan::peers
