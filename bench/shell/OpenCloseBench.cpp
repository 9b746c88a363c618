// Opening the same design and graph again and again in the real frame,
// offscreen, through the functions File Open and Close All run: the ladder
// of about 16,000 objects in an editor window (painted completely) and a
// 32 × 16,380 output in a graph window, then both closed. The process's
// resident memory after the first and after the last cycle shows whether
// the cycles leave memory behind.

#include "bench/peers/LadderLayout.h"
#include "bench/peers/LadderWriters.h"
#include "bench/support/SyntheticOutput.h"
#include "editor/EditorWindow.h"
#include "editor/EditorWindows.h"
#include "library/LibraryLoader.h"
#include "postprocessor/gui/GraphWindows.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/LogoClient.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace tervan {
namespace {

namespace fs = std::filesystem;

std::string ProgramDir() {
    const char* dir = std::getenv("TERVAN_PROGRAM_DIR");
    return std::string(dir ? dir : TERVAN_BENCH_PROGRAM_DIR) + "/";
}

// A figure of /proc/self/status in kilobytes (VmRSS, VmHWM).
double StatusKilobytes(const std::string& field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(field + ":"))
            return std::strtod(line.c_str() + field.size() + 1, nullptr);
    return 0;
}

// Until every editor window has painted what it shows and every window has
// been drawn once.
void Settle(TDivuzFrame& frame) {
    for (int round = 0; round < 100000; ++round) {
        QApplication::processEvents();
        bool painting = false;
        for (TEditorWindow* editor : frame.findChildren<TEditorWindow*>())
            painting = painting || (editor->PaintFlags() & TEditorWindow::pfTimer);
        if (!painting)
            break;
    }
    QApplication::processEvents();
}

void Close(TDivuzFrame& frame) {
    frame.CloseAllChildren();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents(); // what the windows' going schedules
}

void BM_OpenCloseDesignAndGraph(benchmark::State& state) {
    InitialiseSettings(ProgramDir());
    LoadComponentLibrary();
    RegisterEditorWindows();
    RegisterGraphWindows();
    const fs::path work = fs::temp_directory_path() / "tervan-bench-open-close";
    fs::create_directories(work);
    const std::string design = (work / "ladder.gef").string();
    const std::string output = (work / "out32.OUT").string();
    const auto layout = peers::MakeLadderLayout(6330, peers::kTervanSourceLength);
    if (!peers::WriteTervanLadder(layout, design, peers::WholeLadderView(layout, 780, 540))) {
        state.SkipWithError("the design could not be written");
        return;
    }
    std::ofstream(output, std::ios::binary) << bench::SyntheticOutput(32);

    auto frame = std::make_unique<TDivuzFrame>();
    frame->resize(1280, 1024);
    frame->show();
    QApplication::processEvents();
    const double started = StatusKilobytes("VmRSS");
    double first = 0;
    std::int64_t cycles = 0;
    for (auto _ : state) {
        frame->OpenFileByName(design);
        frame->OpenFileByName(output);
        Settle(*frame);
        if (frame->Client()->subWindowList().size() != 2) {
            state.SkipWithError("the design or the output did not open");
            break;
        }
        Close(*frame);
        if (++cycles == 1)
            first = StatusKilobytes("VmRSS");
    }
    const double last = StatusKilobytes("VmRSS");
    state.counters["cycles"] = static_cast<double>(cycles);
    state.counters["rss_start_MB"] = started / 1024;
    state.counters["rss_first_MB"] = first / 1024;
    state.counters["rss_last_MB"] = last / 1024;
    state.counters["rss_growth_MB"] = (last - first) / 1024;
    state.counters["peak_MB"] = StatusKilobytes("VmHWM") / 1024;
    frame.reset();
    ReleaseComponentLibrary();
    fs::remove_all(work);
}
BENCHMARK(BM_OpenCloseDesignAndGraph)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tervan
