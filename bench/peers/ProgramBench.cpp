/*
 * Measures the program from outside and writes the figures as a Markdown table. A private X server
 * and a changed process environment come first; the child processes started afterwards inherit
 * both. Start-up is timed by polling for the window, painting by the marks the program writes to
 * its log, and memory by the figures the kernel gives when a child is reaped. The cycles of
 * opening and closing come from a separate benchmark's JSON report. Without a display or a frame
 * the work stops with a message, while later failures turn ok false and leave their note in the
 * table.
 */
#include "bench/peers/ProgramBench.h"

#include "bench/peers/Figures.h"
#include "bench/peers/ProcessTimer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <signal.h>
#include <thread>
#include <vector>

namespace tervan::peers {

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// An X server on the first free display from :90, ended with the object.
class TXServer {
public:
    // Takes the first number from 90 to 139 with neither a lock file nor a socket, and tries that
    // one alone. The server counts as ready once its socket exists. On failure the display's name
    // stays empty, but a process that did start is kept for the destructor to end.
    explicit TXServer(const std::string& log) {
        for (int n = 90; n < 140; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock") ||
                fs::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                continue;
            display_ = ":" + std::to_string(n);
            process_ = StartProcess(
                {"Xvfb", display_, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, log);
            const auto socket = "/tmp/.X11-unix/X" + std::to_string(n);
            // At most 500 looks 10 ms apart, about 5 s; a server that could not start (pid 0) ends
            // the loop at once.
            for (int i = 0; i < 500 && process_.Pid != 0 && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(10ms);
            if (process_.Pid != 0 && fs::exists(socket))
                return;
            display_.clear();
            break;
        }
    }
    ~TXServer() {
        if (process_.Pid != 0) {
            // The server does not end by itself, so it is signalled first; the wait then reaps it.
            kill(process_.Pid, SIGTERM);
            WaitProcess(process_, std::chrono::seconds(10));
        }
    }
    // A copy would signal and wait for the same process a second time.
    TXServer(const TXServer&) = delete;
    TXServer& operator=(const TXServer&) = delete;

    // Empty when no server could be started.
    const std::string& Display() const { return display_; }

private:
    std::string display_;
    TStartedProcess process_;
};

// The environment of the program's runs: the private display, and a runtime
// directory of its own so that its single-instance socket meets no other copy.
class TProgramEnvironment {
public:
    TProgramEnvironment(const std::string& display, const std::string& runtime) {
        fs::create_directories(runtime);
        // Sets the mode to 0700 whatever the umask or an earlier run left, as a runtime directory
        // must belong to its user alone.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
        Set("DISPLAY", display);
        Set("XDG_RUNTIME_DIR", runtime);
        // Makes Qt draw on the X display even where the session would have it choose another
        // platform.
        Set("QT_QPA_PLATFORM", "xcb");
    }
    // Puts back the values from before the first change; a name that had none is removed, not left
    // empty.
    ~TProgramEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    TProgramEnvironment(const TProgramEnvironment&) = delete;
    TProgramEnvironment& operator=(const TProgramEnvironment&) = delete;

    // Changes a variable for this process and the children started later. The old value is saved
    // at the first change of a name only: QT_QPA_PLATFORM set to xcb and later to offscreen still
    // returns to what it was before xcb.
    void Set(const std::string& name, const std::string& value) {
        if (std::none_of(saved_.begin(), saved_.end(),
                         [&](const auto& s) { return s.first == name; })) {
            const char* old = std::getenv(name.c_str());
            // Copied into a string, because the setenv below may invalidate the pointer from
            // getenv.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        }
        setenv(name.c_str(), value.c_str(), 1);
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Is the frame (a visible window titled "Tervan") on the display?
bool FrameMapped() {
    // xdotool's search exits with 0 when a window matches. A run that fails or passes its 5 s
    // gives another status and reads as not mapped yet.
    return RunProcess({"xdotool", "search", "--onlyvisible", "--name", "^Tervan$"},
                      std::chrono::seconds(5))
               .ExitStatus == 0;
}

// The time of an event the program marked in its log (TERVAN_DEBUG_TIMES),
// in seconds on the monotonic clock.
std::optional<double> MarkedTime(const std::string& log, const std::string& event) {
    // Reads the log from its beginning at each call and takes the first matching line: "tervan:
    // time frame-shown 12.5" gives 12.5. Without such a line, or without the file, there is no
    // value.
    std::ifstream in(log);
    const std::string prefix = "tervan: time " + event + " ";
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix))
            return std::strtod(line.c_str() + prefix.size(), nullptr);
    return std::nullopt;
}

// From the frame shown to the opened design's first complete paint on the
// screen, as the program marks them, over several runs after one.
std::vector<double> PaintsBeyondStartUp(const TProgramBench& bench,
                                        TProgramEnvironment& environment, const std::string& log,
                                        std::string& failure) {
    environment.Set("TERVAN_DEBUG_TIMES", "1");
    std::vector<double> beyond;
    // Runs of 7 makes eight starts and seven figures, as run 0 is not counted. The first failure
    // ends the loop.
    for (int run = 0; run <= bench.Runs && failure.empty(); ++run) {
        // Starting truncates the log, so the marks found below are this run's and not the last
        // one's.
        const TStartedProcess tervan =
            StartProcess({bench.Program, "--program-dir", bench.ProgramDir, bench.Design}, log);
        if (tervan.Pid == 0) {
            failure = tervan.Error;
            break;
        }
        std::optional<double> shown, painted;
        while (!painted && std::chrono::steady_clock::now() - tervan.Start < 20s) {
            // The pause does not blur the figure, which is the difference of two marks: shown at
            // 12.50 and painted at 12.62 gives 0.12 s.
            std::this_thread::sleep_for(20ms);
            painted = MarkedTime(log, "editor-painted");
        }
        shown = MarkedTime(log, "frame-shown");
        kill(tervan.Pid, SIGTERM);
        WaitProcess(tervan, std::chrono::seconds(20));
        if (!shown || !painted)
            failure = "The design was not painted within 20 s (see " + log + ").";
        else if (run > 0)
            beyond.push_back(*painted - *shown);
    }
    // Keeps the runs that follow from marking times; the environment object still restores the
    // earlier value at its end.
    unsetenv("TERVAN_DEBUG_TIMES");
    return beyond;
}

// The cycles of opening and closing the design and the graph, run in a
// process of their own: its benchmark's counters (MB), empty when it failed.
std::optional<nlohmann::json> OpenCloseCounters(const TProgramBench& bench,
                                                const std::string& log) {
    const std::string out = (fs::path(bench.Work) / "open-close.json").string();
    // A report left by an earlier run would otherwise be read as this one's if the benchmark wrote
    // none.
    fs::remove(out);
    const TProcessRun run =
        RunProcess({bench.OpenClose, "--benchmark_out=" + out, "--benchmark_out_format=json"},
                   std::chrono::seconds(600), log);
    std::ifstream in(out);
    if (run.ExitStatus != 0 || !in)
        return std::nullopt;
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is tested
    // next.
    const nlohmann::json report = nlohmann::json::parse(in, nullptr, false);
    if (report.is_discarded() || !report.contains("benchmarks") || report["benchmarks"].empty())
        return std::nullopt;
    const nlohmann::json& first = report["benchmarks"][0];
    // A benchmark stopped by SkipWithError still has its entry in the report, so the entry itself
    // is checked as well as the exit status.
    if (first.contains("error_occurred") || !first.contains("rss_last_MB"))
        return std::nullopt;
    return first;
}

} // namespace

// Runs the measurements one after another and builds the table from them. ok is only ever turned
// false here, so the caller sets it to true beforehand.
std::string ProgramTable(const TProgramBench& bench, bool& ok) {
    fs::create_directories(bench.Work);
    TXServer server((fs::path(bench.Work) / "xvfb.log").string());
    if (server.Display().empty()) {
        ok = false;
        return "No X server could be started (is xvfb installed?).\n";
    }
    // Declared after the server, so the variables are restored before the server is ended, also on
    // the early returns.
    TProgramEnvironment environment(server.Display(), (fs::path(bench.Work) / "runtime").string());
    const std::string log = (fs::path(bench.Work) / "tervan.log").string();

    // Exec to the frame mapped: the window is looked for every few
    // milliseconds (each look is an xdotool run of about 2 ms).
    std::vector<double> startUps;
    long alonePeak = 0;
    for (int run = 0; run <= bench.Runs; ++run) {
        const TStartedProcess tervan =
            StartProcess({bench.Program, "--program-dir", bench.ProgramDir}, log);
        if (tervan.Pid == 0) {
            ok = false;
            return tervan.Error + "\n";
        }
        // Stays negative when the window was not seen within the 20 s.
        double mapped = -1;
        while (std::chrono::steady_clock::now() - tervan.Start < 20s) {
            if (FrameMapped()) {
                // Counted from just before the spawn, and so includes the xdotool run that found
                // the window.
                mapped =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - tervan.Start)
                        .count();
                break;
            }
            std::this_thread::sleep_for(2ms);
        }
        std::this_thread::sleep_for(300ms); // let it settle before it is ended
        kill(tervan.Pid, SIGTERM);
        // The peak is known once the process has been reaped, so it is taken from here.
        const TProcessRun ended = WaitProcess(tervan, std::chrono::seconds(20));
        if (mapped < 0) {
            ok = false;
            return "The frame did not appear within 20 s (see " + log + ").\n";
        }
        if (run > 0) // the first run warms the caches
            startUps.push_back(mapped);
        // Unlike the times, the peak takes in the first run too.
        alonePeak = std::max(alonePeak, ended.PeakKilobytes);
    }

    std::string paintFailure;
    const std::vector<double> paints = PaintsBeyondStartUp(bench, environment, log, paintFailure);
    ok = ok && paintFailure.empty();

    // The peak with the design in an editor window and the output in a graph
    // window: the program ends itself after a picture of the screen, five
    // seconds after its start-up.
    environment.Set("TERVAN_DEBUG_GRAB", (fs::path(bench.Work) / "program.png").string());
    environment.Set("TERVAN_DEBUG_GRAB_DELAY", "5000");
    // Not signalled like the runs above: it has to end by itself with status 0 within 60 s to
    // count.
    const TProcessRun opened =
        RunProcess({bench.Program, "--program-dir", bench.ProgramDir, bench.Design, bench.Output},
                   std::chrono::seconds(60), log);
    unsetenv("TERVAN_DEBUG_GRAB");
    unsetenv("TERVAN_DEBUG_GRAB_DELAY");
    const bool openedOk = opened.ExitStatus == 0 && !opened.TimedOut;
    ok = ok && openedOk;

    // The cycles run without a window on the X display.
    environment.Set("QT_QPA_PLATFORM", "offscreen");
    const std::string openCloseLog = (fs::path(bench.Work) / "open-close.log").string();
    const std::optional<nlohmann::json> cycles = OpenCloseCounters(bench, openCloseLog);
    ok = ok && cycles.has_value();

    std::string t = "| figure | measured | goal |\n|---|---:|---:|\n";
    // Seconds become milliseconds: 0.95 is shown as 950. At least one counted run is needed, as
    // the minimum of an empty list cannot be read.
    t += "| exec to the maximized frame mapped, the 1000 ms splash included (ms, min / median "
         "of " +
         std::to_string(startUps.size()) + ") | " +
         Fixed(1000 * *std::min_element(startUps.begin(), startUps.end()), 0) + " / " +
         Fixed(1000 * Median(startUps), 0) + " | ≤ 1100 |\n";
    // With no figure at all, the reason for the failure takes the place of the numbers.
    t += "| the design, opened from the command line, painted completely in its editor window, "
         "beyond the frame shown (ms, min / median of " +
         std::to_string(paints.size()) + ") | " +
         (paints.empty() ? paintFailure
                         : Fixed(1000 * *std::min_element(paints.begin(), paints.end()), 0) +
                               " / " + Fixed(1000 * Median(paints), 0)) +
         " | ≤ 300 |\n";
    // Kilobytes to megabytes by 1024: 153600 gives 150.
    t += "| peak memory, the program alone (MB) | " + Fixed(alonePeak / 1024.0, 1) + " | |\n";
    t += "| peak memory with the design and the 32 × 16,380 graph open (MB) | " +
         (openedOk ? Fixed(opened.PeakKilobytes / 1024.0, 1) : std::string("failed, see ") + log) +
         " | < 150 |\n";
    // Reads through cycles, so it may be called only inside the branch where they exist.
    const auto mb = [&](const char* counter) { return Fixed((*cycles)[counter].get<double>(), 1); };
    if (cycles) {
        t += "| resident memory after the first / the 100th cycle of opening the design and the "
             "graph and closing both, in process (MB; " +
             mb("rss_start_MB") + " before the first) | " + mb("rss_first_MB") + " / " +
             mb("rss_last_MB") + " | within 5 |\n";
        t += "| peak memory during those cycles (MB) | " + mb("peak_MB") + " | |\n";
    } else {
        t += "| opening and closing the design and the graph 100 times | failed, see " +
             openCloseLog + " | |\n";
    }
    return t;
}

} // namespace tervan::peers
