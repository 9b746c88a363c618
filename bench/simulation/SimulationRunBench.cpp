// A simulator run of the RC low-pass example from the window side: the
// netlist with its progress dialog, the simulation dialog, the console with
// the adapter and ngspice, and the graph window painted (offscreen) - beside
// the adapter alone on the same netlist, which is the simulator's own share.

#include "library/LibraryLoader.h"
#include "postprocessor/gui/GraphWindow.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/LogoClient.h"
#include "simulation/DesignDocument.h"
#include "simulation/NetlistConverter.h"
#include "simulation/gui/ProgressDialog.h"
#include "simulation/gui/SimulationRuns.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace tervan;

std::string WorkDir() {
    static const std::string dir = [] {
        const std::string d = std::filesystem::temp_directory_path() / "tervan-bench-run";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Gives null while no child window of the frame holds a graph; BM_StartToGraphPainted polls it
// until one does.
TGraphWindow* GraphIn(TDivuzFrame& frame) {
    for (QMdiSubWindow* sub : frame.Client()->subWindowList())
        if (auto* graph = qobject_cast<TGraphWindow*>(sub->widget()))
            return graph;
    return nullptr;
}

void BM_StartToGraphPainted(benchmark::State& state) {
    TDivuzFrame frame;
    frame.resize(1000, 700);
    frame.show();
    QApplication::processEvents();
    TDesignDocument doc;
    if (doc.Read(Settings.ProgramDir + "examples/rc-lowpass.gef") != 0) {
        state.SkipWithError("cannot read the example");
        return;
    }
    // The netlist path is derived from this name, so the netlist goes to the work directory and
    // not beside the example.
    doc.Design.FileName = WorkDir() + "/rc.gef";
    // The loop below waits for a graph window without opening one itself, so the run has to open
    // it.
    Settings.AutoStartGraph = true;
    for (auto _ : state) {
        const auto netlist =
            WriteNetlist(doc.Design, doc.Analyses, NetlistPathFor(doc.Design.FileName),
                         ProgressDialogFactory(&frame));
        if (!netlist || !StartSimulationRun(&frame, *netlist, &doc.Design)) {
            state.SkipWithError("the run did not start");
            return;
        }
        TGraphWindow* graph = nullptr;
        // WaitForMoreEvents sleeps until an event comes, so the wait does not spin and take
        // processor time from the simulator.
        while (!(graph = GraphIn(frame)))
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // repaint draws before it returns, where update would only queue the painting and leave it
        // out of the time.
        graph->repaint();
        state.PauseTiming();
        // Clears this pass's windows, untimed, so that the next pass waits for its own graph and
        // does not find the old one.
        frame.Client()->closeAllSubWindows();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
// Real time is needed because the simulator works in another process, whose processor time is not
// counted in this one's.
BENCHMARK(BM_StartToGraphPainted)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_AdapterAlone(benchmark::State& state) {
    // The netlist is not made here: BM_StartToGraphPainted, registered earlier, must have left it
    // in the work directory, so a filter has to select both.
    const std::string netlist = WorkDir() + "/rc.INP";
    for (auto _ : state) {
        QProcess process;
        process.start(
            QString::fromStdString(*Settings.SimulatorPath),
            {QString::fromStdString(netlist), QString::fromStdString(WorkDir() + "/alone.OUT")});
        // -1 lifts QProcess's default limit of 30 seconds.
        process.waitForFinished(-1);
        if (process.exitCode() != 0) {
            state.SkipWithError("the adapter failed");
            return;
        }
    }
}
BENCHMARK(BM_AdapterAlone)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication, which picks its platform when constructed. A value
    // already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    InitialiseSettings(TERVAN_PROGRAM_DIR_DEFAULT);
    LoadComponentLibrary();
    // Checked once for both benchmarks; BM_AdapterAlone dereferences the path without a test of
    // its own.
    if (!Settings.SimulatorPath) {
        std::fprintf(stderr, "no simulator in the settings\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(WorkDir());
    return 0;
}
