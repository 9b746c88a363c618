// Reading a simulator output of 16,380 rows with 8 and with 32 value columns,
// next to "wc -l" and "awk '{s+=$2} END{print s}'" on the same file, spawned
// from here in the same run. The reader's counters vs_wc and vs_awk are its
// CPU time divided by the tool's (median of nine runs; below 1: faster), CPU
// times since wall times swing with the machine's load; vs_awk_wall compares
// the reader's wall time with that of the whole awk command.

#include "bench/support/SyntheticOutput.h"
#include "postprocessor/NgspiceHeader.h"
#include "postprocessor/NumberFormat.h"
#include "postprocessor/OutputReader.h"
#include "postprocessor/TableText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tervan {
namespace {

// The file as divuz-ngspice writes it: heading, titles, an empty line and
// 16,380 rows of 16-digit numbers at least two spaces apart.
// The files made, removed when the program ends.
struct BenchFiles {
    ~BenchFiles() {
        for (const auto& [columns, path] : paths)
            std::remove(path.c_str());
    }
    std::map<int, std::string> paths;
};

std::string OutputFile(int columns) {
    static BenchFiles files;
    auto& path = files.paths[columns];
    if (!path.empty())
        return path;
    path = "/tmp/bench_postprocessor_" + std::to_string(getpid()) + "_" + std::to_string(columns) +
           ".out";
    const std::string text = bench::SyntheticOutput(columns);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

struct ToolTime {
    double wall = 0;
    double cpu = 0; // user and system time of the child
};

// One run of a program, output thrown away.
ToolTime RunTool(std::vector<std::string> args) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    ToolTime t;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage {};
        wait4(pid, &status, 0, &usage);
        t.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1E-6;
    }
    posix_spawn_file_actions_destroy(&actions);
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return t;
}

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1E-9;
}

std::vector<std::string> Wc(const std::string& file) {
    return {"wc", "-l", file};
}
std::vector<std::string> Awk(const std::string& file) {
    return {"awk", "{s+=$2} END{print s}", file};
}

// The median wall and CPU times of several runs.
ToolTime MedianOf(std::vector<std::string> args, int runs) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int i = 0; i < runs; ++i) {
        ToolTime t = RunTool(args);
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

void BM_ReadOutputFile(benchmark::State& state) {
    const std::string file = OutputFile(static_cast<int>(state.range(0)));
    const THeaderInfo header = NgspiceHeaderInfo();
    std::size_t rows = 0;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        TGraphData data;
        data.FileName = file;
        bool ok = TOutputReader(data, header).ReadOutputFile();
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        rows = ok ? data.Rows.size() : 0;
        benchmark::DoNotOptimize(data);
    }
    const auto n = static_cast<double>(state.iterations());
    const ToolTime wc = MedianOf(Wc(file), 9);
    const ToolTime awk = MedianOf(Awk(file), 9);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["vs_wc"] = cpu / n / wc.cpu;
    state.counters["vs_awk"] = cpu / n / awk.cpu;
    state.counters["vs_awk_wall"] = wall / n / awk.wall;
}
BENCHMARK(BM_ReadOutputFile)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_WcLines(benchmark::State& state) {
    const std::string file = OutputFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(RunTool(Wc(file)).wall);
}
BENCHMARK(BM_WcLines)->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AwkSum(benchmark::State& state) {
    const std::string file = OutputFile(static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(RunTool(Awk(file)).wall);
}
BENCHMARK(BM_AwkSum)->Arg(8)->Arg(32)->UseManualTime()->Unit(benchmark::kMillisecond);

// The table tervan-cli read-output prints, from the data read.
void BM_TableText(benchmark::State& state) {
    TGraphData data;
    data.FileName = OutputFile(static_cast<int>(state.range(0)));
    TOutputReader(data, NgspiceHeaderInfo()).ReadOutputFile();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = TableText(data, TTableFormat::Tabs);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ns_per_value"] = benchmark::Counter(
        static_cast<double>(data.Rows.size() * (data.GraphCount + 1)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableText)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

// The same table through printf's "%.15Lg", which TableText's numbers match:
// the reference for its speed.
void BM_TableTextByPrintf(benchmark::State& state) {
    TGraphData data;
    data.FileName = OutputFile(static_cast<int>(state.range(0)));
    TOutputReader(data, NgspiceHeaderInfo()).ReadOutputFile();
    char buffer[64];
    for (auto _ : state) {
        std::string text;
        for (const TGraphRow row : data.Rows) {
            for (std::size_t k = 0; k <= data.GraphCount; ++k) {
                const int n =
                    std::snprintf(buffer, sizeof buffer, "%.15Lg", k == 0 ? row.X() : row.Y(k));
                text.append(buffer, static_cast<std::size_t>(n));
                text += k == data.GraphCount ? '\n' : '\t';
            }
        }
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["ns_per_value"] = benchmark::Counter(
        static_cast<double>(data.Rows.size() * (data.GraphCount + 1)),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableTextByPrintf)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_FormatNumber(benchmark::State& state) {
    long double v = 1.234567890123E-7L;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatNumber(v, 10));
        v *= 1.01L;
    }
}
BENCHMARK(BM_FormatNumber);

} // namespace
} // namespace tervan
