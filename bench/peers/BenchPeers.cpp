// bench-peers: netlisting an RC ladder of N sections, whole process, Tervan
// against the schematic editors packaged in Debian.
//
//   bench-peers [--program-dir DIR] [--runs R] [--lepton-limit SECONDS]
//               [--work DIR] [--write FILE] [--no-netlisting] [--no-reading]
//               [--no-program] [N ...]
//
// For each N (default 1000, 2000 and 5405) it writes the same ladder as a
// Tervan design, an xschem and a lepton schematic, netlists each once and
// checks that every netlist holds 2N+1 elements and N+1 nets, then runs the
// netlisters in turn, R rounds (a round runs each once), and prints a
// Markdown table: minimum and median wall time, the median of the round by
// round ratios, the peak memory. lepton-netlist, which takes minutes on large
// ladders, runs in as many rounds as fit in its limit, and not at all when a
// smaller N already shows that one run would not end within it. Then
// tervan-cli read-output is timed against awk re-printing the same simulator
// output (unless --no-reading), and the program's start-up and memory under
// an X server of its own (unless --no-program); --no-netlisting leaves out
// the ladders. --write puts the tables into FILE between its bench-peers
// markers.

#include "bench/peers/Figures.h"
#include "bench/peers/LadderLayout.h"
#include "bench/peers/LadderWriters.h"
#include "bench/peers/NetlistCheck.h"
#include "bench/peers/ProcessTimer.h"
#include "bench/peers/ProgramBench.h"
#include "bench/support/SyntheticOutput.h"
#include "library/LibraryLoader.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/SettingsReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace tervan::peers {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

struct TOptions {
    std::string ProgramDir;
    int Runs = 7;
    int LeptonLimit = 300; // seconds for all of lepton's runs at one N
    std::string Work;
    std::string Write;
    std::vector<std::size_t> Sections;
    bool Netlisting = true;
    bool Reading = true;
    bool Program = true;
};

// One program's runs at one N.
struct TSeries {
    std::vector<TProcessRun> Runs;
    std::string Note; // why there are none, or what was wrong

    std::vector<double> Walls() const {
        std::vector<double> w;
        for (const auto& r : Runs)
            w.push_back(r.WallSeconds);
        return w;
    }
};

// Milliseconds with three significant digits or so.
std::string Ms(double secondsValue) {
    const double ms = secondsValue * 1000;
    return Fixed(ms, ms < 10 ? 2 : ms < 100 ? 1 : 0);
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string CommandOutput(const std::string& command) {
    std::string text;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, p))
            text += buffer;
        pclose(p);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string PackageVersion(const std::string& package) {
    const std::string v =
        CommandOutput("dpkg-query -W -f='${Version}' " + package + " 2>/dev/null");
    return v.empty() ? "not installed" : v;
}

std::string Processor() {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with("model name")) {
            auto colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown processor";
}

struct TProgram {
    std::string Name;
    std::vector<std::string> Argv;
    std::string Netlist; // the file it writes
};

// The first run of a program: it warms the caches (lepton compiles its
// Scheme files once) and its netlist is checked.
bool CheckRun(const TProgram& program, std::size_t n, seconds limit, TSeries& series,
              const std::string& log) {
    fs::remove(program.Netlist);
    const TProcessRun run = RunProcess(program.Argv, limit, log);
    if (!run.Error.empty()) {
        series.Note = run.Error;
        return false;
    }
    if (run.TimedOut) {
        series.Note = "did not end within " + std::to_string(limit.count()) + " s";
        return false;
    }
    if (run.ExitStatus != 0) {
        series.Note = "exit status " + std::to_string(run.ExitStatus) + " (see " + log + ")";
        return false;
    }
    TNetlistCounts counts;
    const auto problems = CheckLadderNetlist(ReadAll(program.Netlist), n, &counts);
    if (!problems.empty()) {
        series.Note = "wrong netlist " + program.Netlist + ": " + problems.front();
        return false;
    }
    std::fprintf(stderr, "  %s: %zu elements, %zu nets besides ground, %s s\n",
                 program.Name.c_str(), counts.Elements(), counts.Nets,
                 Fixed(run.WallSeconds, 3).c_str());
    series.Runs.push_back(run); // the first run is set aside below
    return true;
}

struct TRow {
    std::size_t Sections = 0;
    std::size_t Objects = 0;
    TSeries Tervan, Xschem, Lepton;
};

std::string Cell(const TSeries& s) {
    if (s.Runs.empty())
        return s.Note.empty() ? "–" : s.Note;
    const auto w = s.Walls();
    if (w.size() == 1)
        return Ms(w.front()) + " (one run)";
    return Ms(*std::min_element(w.begin(), w.end())) + " / " + Ms(Median(w));
}

// The peer's time over Tervan's, wall or CPU time.
std::string RatioCell(const TSeries& peer, const TSeries& tervan, bool cpu = false) {
    if (peer.Runs.empty() || tervan.Runs.empty())
        return "–";
    auto time = [cpu](const TProcessRun& r) { return cpu ? r.CpuSeconds : r.WallSeconds; };
    if (peer.Runs.size() == 1) {
        std::vector<double> t;
        for (const auto& r : tervan.Runs)
            t.push_back(time(r));
        return Fixed(time(peer.Runs.front()) / Median(t), 0) + " (against the median)";
    }
    // Round by round: the peer's run against Tervan's in the same round.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < peer.Runs.size() && i < tervan.Runs.size(); ++i)
        ratios.push_back(time(peer.Runs[i]) / std::max(time(tervan.Runs[i]), 1e-6));
    const auto [lo, hi] = std::minmax_element(ratios.begin(), ratios.end());
    const double m = Median(ratios);
    return Fixed(m, m < 100 ? 1 : 0) + " (" + Fixed(*lo, *lo < 100 ? 1 : 0) + "–" +
           Fixed(*hi, *hi < 100 ? 1 : 0) + ")";
}

std::string MemoryCell(const TSeries& s) {
    long peak = 0;
    for (const auto& r : s.Runs)
        peak = std::max(peak, r.PeakKilobytes);
    return s.Runs.empty() ? "–" : Fixed(peak / 1024.0, 1);
}

std::string Table(const std::vector<TRow>& rows, const TOptions& options) {
    std::string t;
    t += "| N | objects | Tervan ms (min / median) | xschem ms (min / median) | xschem ÷ "
         "Tervan | xschem ÷ Tervan, CPU time | lepton ms (min / median) | lepton ÷ Tervan | "
         "peak MB Tervan / xschem / lepton |\n";
    t += "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const TRow& r : rows) {
        t += "| " + std::to_string(r.Sections) + " | " + std::to_string(r.Objects) + " | " +
             Cell(r.Tervan) + " | " + Cell(r.Xschem) + " | " + RatioCell(r.Xschem, r.Tervan) +
             " | " + RatioCell(r.Xschem, r.Tervan, true) + " | " + Cell(r.Lepton) + " | " +
             RatioCell(r.Lepton, r.Tervan) + " | " + MemoryCell(r.Tervan) + " / " +
             MemoryCell(r.Xschem) + " / " + MemoryCell(r.Lepton) + " |\n";
    }
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d", std::gmtime(&now));
    t += "\nTimes are wall times; ratios are medians of the round-by-round ratios (range in "
         "brackets). " +
         std::to_string(options.Runs) +
         " rounds after a checked warm-up run; lepton in as "
         "many rounds as fit in " +
         std::to_string(options.LeptonLimit) + " s. Measured " + date + " on " + Processor() +
         " (" + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) + " processors); xschem " +
         PackageVersion("xschem") + ", lepton-eda " + PackageVersion("lepton-eda") + ".\n";
    return t;
}

// tervan-cli read-output against awk re-printing every field of the same
// file, at 8 and 32 value columns, in turn.
std::string ReadingTable(const TOptions& options, const std::string& cli,
                         const std::string& programDir, bool& ok) {
    std::string t = "| value columns | tervan-cli read-output ms (min / median) | awk re-print "
                    "ms (min / median) | Tervan ÷ awk |\n|---:|---:|---:|---:|\n";
    const fs::path dir = fs::absolute(options.Work) / "read-output";
    fs::create_directories(dir);
    for (int columns : {8, 32}) {
        const std::string file = (dir / ("out" + std::to_string(columns) + ".out")).string();
        WriteAll(file, bench::SyntheticOutput(columns));
        const TProgram tervan{
            "tervan-cli read-output", {cli, "--program-dir", programDir, "read-output", file}, ""};
        const TProgram awk{"awk", {"awk", "BEGIN { OFS = \"\\t\" } { $1 = $1; print }", file}, ""};
        // The check: a titles line and 16,380 rows of columns + 1 fields.
        const std::string log = (dir / "table.txt").string();
        const TProcessRun check = RunProcess(tervan.Argv, seconds(60), log);
        std::istringstream lines(ReadAll(log));
        std::string line;
        std::size_t rows = 0;
        bool shaped = true;
        while (std::getline(lines, line)) {
            ++rows;
            shaped =
                shaped && static_cast<int>(std::count(line.begin(), line.end(), '\t')) == columns;
        }
        if (check.ExitStatus != 0 || rows != 16381 || !shaped) {
            ok = false;
            t += "| " + std::to_string(columns) + " | wrong table in " + log + " | – | – |\n";
            continue;
        }
        TSeries mine;
        TSeries theirs;
        RunProcess(awk.Argv, seconds(60)); // warm-up
        for (int round = 0; round < options.Runs; ++round) {
            mine.Runs.push_back(RunProcess(tervan.Argv, seconds(60)));
            theirs.Runs.push_back(RunProcess(awk.Argv, seconds(60)));
        }
        t += "| " + std::to_string(columns) + " | " + Cell(mine) + " | " + Cell(theirs) + " | " +
             RatioCell(mine, theirs) + " |\n";
    }
    return t;
}

bool WriteIntoDocument(const std::string& path, const std::string& table) {
    const std::string begin = "<!-- bench-peers:begin -->\n";
    const std::string end = "<!-- bench-peers:end -->";
    std::string text = ReadAll(path);
    const auto a = text.find(begin);
    const auto b = text.find(end);
    if (a == std::string::npos || b == std::string::npos || b < a) {
        std::fprintf(stderr,
                     "bench-peers: %s has no bench-peers markers; the table is not "
                     "written into it\n",
                     path.c_str());
        return false;
    }
    text.replace(a + begin.size(), b - a - begin.size(), table);
    const std::string temporary = path + ".new";
    if (!WriteAll(temporary, text) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::fprintf(stderr, "bench-peers: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int Usage() {
    std::fputs("usage: bench-peers [--program-dir DIR] [--runs R] [--lepton-limit SECONDS]\n"
               "                   [--work DIR] [--write FILE] [--no-netlisting] [--no-reading]\n"
               "                   [--no-program] [N ...]\n",
               stderr);
    return 2;
}

int Run(int argc, char** argv) {
    TOptions options;
    options.ProgramDir = ExecutableDirectory();
    options.Work = (fs::temp_directory_path() / "tervan-bench-peers").string();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (a == "--program-dir" && (v = value()))
            options.ProgramDir = *v;
        else if (a == "--runs" && (v = value()))
            options.Runs = std::clamp(std::atoi(v->c_str()), 1, 100);
        else if (a == "--lepton-limit" && (v = value()))
            options.LeptonLimit = std::max(1, std::atoi(v->c_str()));
        else if (a == "--work" && (v = value()))
            options.Work = *v;
        else if (a == "--no-netlisting")
            options.Netlisting = false;
        else if (a == "--no-reading")
            options.Reading = false;
        else if (a == "--no-program")
            options.Program = false;
        else if (a == "--write" && (v = value()))
            options.Write = *v;
        else if (!a.empty() && std::isdigit(static_cast<unsigned char>(a[0])) &&
                 std::atol(a.c_str()) > 0)
            options.Sections.push_back(static_cast<std::size_t>(std::atol(a.c_str())));
        else
            return Usage();
    }
    if (!options.Netlisting)
        options.Sections.clear();
    else if (options.Sections.empty())
        options.Sections = {1000, 2000, 5405};
    const fs::path programDir = fs::absolute(options.ProgramDir);
    const std::string cli = (programDir / "tervan-cli").string();

    StderrMessageSink sink;
    ScopedMessageSink installed(sink);
    InitialiseSettings(programDir.string());
    LoadComponentLibrary();

    std::vector<TRow> rows;
    std::optional<double> leptonPerSection; // from the last N where it ran
    bool ok = true;
    for (std::size_t n : options.Sections) {
        std::fprintf(stderr, "N = %zu\n", n);
        const fs::path dir = fs::absolute(options.Work) / std::to_string(n);
        fs::create_directories(dir / "xschem");
        fs::create_directories(dir / "lepton");
        const std::string gef = (dir / "ladder.gef").string();
        const auto tervanLayout = MakeLadderLayout(n, kTervanSourceLength);
        if (!WriteTervanLadder(tervanLayout, gef))
            return 1;
        WriteAll((dir / "xschem" / "ladder.sch").string(),
                 XschemLadder(MakeLadderLayout(n, kXschemSourceLength)));
        WriteAll((dir / "lepton" / "ladder.sch").string(),
                 LeptonLadder(MakeLadderLayout(n, kLeptonSourceLength)));
        // xschem's own start-up file is replaced by one that names only its
        // device symbols and the netlist directory.
        const std::string rc = (dir / "xschem" / "xschemrc").string();
        WriteAll(rc, "set XSCHEM_LIBRARY_PATH /usr/share/xschem/xschem_library/devices\n"
                     "set netlist_dir " +
                         (dir / "xschem").string() + "\n");

        const TProgram tervan{"tervan-cli",
                              {cli, "--program-dir", programDir.string(), "netlist", gef, "-o",
                               (dir / "tervan.cir").string()},
                              (dir / "tervan.cir").string()};
        const TProgram xschem{"xschem",
                              {"xschem", "--rcfile", rc, "-n", "-s", "-q", "-x", "-r",
                               (dir / "xschem" / "ladder.sch").string()},
                              (dir / "xschem" / "ladder.spice").string()};
        const TProgram lepton{"lepton-netlist",
                              {"lepton-netlist", "-g", "spice-sdb", "-o",
                               (dir / "lepton.cir").string(),
                               (dir / "lepton" / "ladder.sch").string()},
                              (dir / "lepton.cir").string()};

        TRow row;
        row.Sections = n;
        row.Objects = tervanLayout.Parts.size() + tervanLayout.Wires.size();
        const seconds limit(options.LeptonLimit);
        const bool tervanOk =
            CheckRun(tervan, n, seconds(60), row.Tervan, (dir / "tervan.log").string());
        const bool xschemOk =
            CheckRun(xschem, n, seconds(120), row.Xschem, (dir / "xschem.log").string());
        bool leptonOk = false;
        if (leptonPerSection && *leptonPerSection * static_cast<double>(n) > options.LeptonLimit) {
            row.Lepton.Note = "not run: at least " +
                              Fixed(*leptonPerSection * static_cast<double>(n), 0) +
                              " s a run by the smaller N";
        } else {
            leptonOk = CheckRun(lepton, n, limit, row.Lepton, (dir / "lepton.log").string());
        }
        ok = ok && tervanOk && xschemOk;
        if (!tervanOk || !xschemOk)
            row.Lepton.Runs.clear();
        double leptonSpent = 0;
        TProcessRun leptonCheck;
        if (leptonOk) {
            leptonCheck = row.Lepton.Runs.front();
            leptonPerSection = row.Lepton.Runs.front().WallSeconds / static_cast<double>(n);
            leptonSpent = row.Lepton.Runs.front().WallSeconds;
        }
        // The checked runs were the warm-up; the rounds follow.
        for (TSeries* s : {&row.Tervan, &row.Xschem, &row.Lepton})
            s->Runs.clear();
        if (tervanOk && xschemOk) {
            for (int round = 0; round < options.Runs; ++round) {
                row.Tervan.Runs.push_back(RunProcess(tervan.Argv, seconds(60)));
                row.Xschem.Runs.push_back(RunProcess(xschem.Argv, seconds(120)));
                const double last = leptonOk && !row.Lepton.Runs.empty()
                                        ? row.Lepton.Runs.back().WallSeconds
                                        : leptonSpent;
                if (leptonOk && leptonSpent + last <= options.LeptonLimit) {
                    row.Lepton.Runs.push_back(RunProcess(lepton.Argv, limit));
                    leptonSpent += row.Lepton.Runs.back().WallSeconds;
                }
            }
            // A run too long for a second one: its checked run, after the
            // Scheme files were compiled at a smaller N or in that run.
            if (leptonOk && row.Lepton.Runs.empty())
                row.Lepton.Runs.push_back(leptonCheck);
        }
        for (const TSeries* s : {&row.Tervan, &row.Xschem, &row.Lepton}) {
            for (const TProcessRun& r : s->Runs)
                ok = ok && r.ExitStatus == 0;
        }
        rows.push_back(std::move(row));
        std::fputs(Table({rows.back()}, options).c_str(), stderr);
    }
    std::string table = options.Netlisting ? Table(rows, options) : std::string();
    if (options.Reading) {
        std::fputs("read-output\n", stderr);
        table += "\nReading a simulator output of 16,380 rows, whole process, in turn; Tervan "
                 "prints every value with 15 significant digits, awk "
                 "(`awk 'BEGIN { OFS = \"\\t\" } { $1 = $1; print }'`) re-joins the fields as "
                 "they stand.\n\n" +
                 ReadingTable(options, cli, programDir.string(), ok);
    }
    if (options.Program) {
        std::fputs("the program\n", stderr);
        // About 16,000 objects (the ladder at 6,330 sections) and 32 curves.
        TProgramBench bench;
        bench.Program = (programDir / "tervan").string();
        bench.ProgramDir = programDir.string();
        bench.OpenClose = (programDir / "bench_open_close").string();
        bench.Work = (fs::absolute(options.Work) / "program").string();
        bench.Runs = options.Runs;
        fs::create_directories(bench.Work);
        bench.Design = (fs::path(bench.Work) / "ladder.gef").string();
        bench.Output = (fs::path(bench.Work) / "out32.out").string();
        const auto layout = MakeLadderLayout(6330, kTervanSourceLength);
        // All of it in view, so that every object is drawn: the editor
        // window opens at two thirds of the frame's client area.
        WriteTervanLadder(layout, bench.Design, WholeLadderView(layout, 780, 540));
        WriteAll(bench.Output, bench::SyntheticOutput(32));
        table += "\nThe program under Xvfb (1280 × 1024), whole process; the design is the "
                 "ladder of 6,330 sections (" +
                 std::to_string(layout.Parts.size() + layout.Wires.size()) +
                 " objects), the graph the 32-column output above.\n\n" + ProgramTable(bench, ok);
    }
    ReleaseComponentLibrary();
    std::fputs(table.c_str(), stdout);
    if (!options.Write.empty() && !WriteIntoDocument(options.Write, table))
        return 1;
    return ok ? 0 : 1;
}

} // namespace
} // namespace tervan::peers

int main(int argc, char** argv) {
    return tervan::peers::Run(argc, argv);
}
