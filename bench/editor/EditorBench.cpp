// Speed of the application window: making the frame, and painting designs in
// an editor window (one timer tick, and a whole picture). Runs offscreen.

#include "bench/editor/BenchWindow.h"
#include "editor/EditorWindow.h"
#include "editor/PrintJob.h"
#include "editor/SchematicPrintout.h"
#include "library/LibraryLoader.h"
#include "platform/MessageService.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"
#include "shell/gui/DivuzFrame.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace tervan {
namespace {

std::string ProgramDir() {
    const char* dir = std::getenv("TERVAN_PROGRAM_DIR");
    return std::string(dir ? dir : TERVAN_BENCH_PROGRAM_DIR) + "/";
}

// Settings, library, the frame shown maximized: the start-up without the
// splash's minimum time.
void BM_FrameStartUp(benchmark::State& state) {
    StderrMessageSink quiet;
    ScopedMessageSink sink(quiet);
    for (auto _ : state) {
        InitialiseSettings(ProgramDir());
        LoadComponentLibrary();
        auto frame = std::make_unique<TDivuzFrame>();
        frame->showMaximized();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame.get());
        frame.reset();
        ReleaseComponentLibrary();
    }
}
BENCHMARK(BM_FrameStartUp)->Unit(benchmark::kMillisecond);

// A grid of wires: n horizontal and n vertical wires through n × n nodes.
void BuildGrid(TDesign& design, int n) {
    bench::BuildWireGrid(design, n, {-1000, -1000});
}

struct PaintFixture : bench::BenchWindow {
    explicit PaintFixture(int gridSize) {
        BuildGrid(window.Design(), gridSize);
        Show(4400, 4400);
    }
};

// One tick of the painter: DrawPriority objects of a design of ~16,000 wires.
void BM_PaintOneTick(benchmark::State& state) {
    PaintFixture f(90);
    for (auto _ : state) {
        if (!(f.window.PaintFlags() & TEditorWindow::pfObjects))
            f.window.StartIncrementalPaint(TRect{-1000, 1000, 1000, -1000});
        else
            f.window.PaintNextBatch();
    }
    state.counters["objects"] = static_cast<double>(f.window.Design().Objects.size());
}
BENCHMARK(BM_PaintOneTick)->Unit(benchmark::kMicrosecond);

// The whole client area painted, all batches.
void BM_PaintWholeView(benchmark::State& state) {
    PaintFixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.window.InvalidateAll(true);
        f.Drain();
    }
    state.counters["objects"] = static_cast<double>(f.window.Design().Objects.size());
}
BENCHMARK(BM_PaintWholeView)->Arg(20)->Arg(90)->Unit(benchmark::kMillisecond);

// A design of ~16,000 wires and ~8,000 nodes printed into a PDF file, fitted
// to an A4 page: the whole job as the Print command runs it.
void BM_PrintToPdf(benchmark::State& state) {
    StderrMessageSink quiet;
    ScopedMessageSink sink(quiet);
    TDesign design;
    BuildGrid(design, 90);
    const std::string path = QDir::temp().filePath("tervan-bench-print.pdf").toStdString();
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    for (auto _ : state) {
        TSchematicPrintout printout(design, "bench.gef", {TPrintSettings::AllObjects, 0});
        if (!TPrintJob::PrintToPdf(printout, path, layout))
            state.SkipWithError("the print failed");
    }
    state.counters["objects"] = static_cast<double>(design.Objects.size());
    state.counters["bytes"] = static_cast<double>(QFileInfo(QString::fromStdString(path)).size());
    QFile::remove(QString::fromStdString(path));
}
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tervan
