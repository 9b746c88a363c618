/*
 * Starts simulation runs for a window, lists the ones still going and settles them before that
 * window closes. No list of runs is kept here: RunningSimulations finds them among the
 * application's top-level windows, and MayCloseRunsOf asks the user about its result.
 */
#include "simulation/gui/SimulationRuns.h"

#include "platform/MessageService.h"
#include "shell/gui/DivuzFrame.h"
#include "simulation/gui/SimulationDialog.h"
#include "simulation/gui/SimulatorConsole.h"

#include <QApplication>
#include <QPointer>

namespace tervan {

TSimulationDialog* StartSimulationRun(QWidget* from, const std::string& inputFile,
                                      const TDesign* design) {
    // The dialog belongs to the frame of the window (or to the frame itself);
    // a window on its own gives a dialog on its own.
    QWidget* parent = from ? from->window() : nullptr;
    // A top-level window is its own window(), so only a frame passes here as the dialog's parent.
    if (parent == from && !qobject_cast<TDivuzFrame*>(from))
        parent = nullptr;
    // RunSimulator can close the dialog on failure, so the pointer is guarded and tested again
    // before it is returned.
    QPointer<TSimulationDialog> dialog = new TSimulationDialog(parent, inputFile, design, from);
    dialog->show();
    dialog->RunSimulator();
    return dialog && dialog->isVisible() ? dialog.data() : nullptr;
}

std::vector<TSimulatorConsole*> RunningSimulations(const QWidget* owner) {
    std::vector<TSimulatorConsole*> running;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* console = qobject_cast<TSimulatorConsole*>(window))
            if (console->IsRunning() && (!owner || console->Owner() == owner))
                running.push_back(console);
    return running;
}

bool MayCloseRunsOf(const QWidget* owner) {
    const std::vector<TSimulatorConsole*> running = RunningSimulations(owner);
    if (running.empty())
        return true;
    const std::string text =
        running.size() == 1
            ? "The simulation of " + running.front()->InputFile() +
                  " is still running.\rStop it and close the window?"
            : "Simulations started from this window are still running.\rStop them and close "
              "the window?";
    if (ShowMessage("Tervan", text, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    // Stopping or closing one console can destroy it, so each is held by a guarded pointer and
    // tested again after the wait.
    std::vector<QPointer<TSimulatorConsole>> consoles(running.begin(), running.end());
    for (const QPointer<TSimulatorConsole>& console : consoles)
        if (console) {
            console->StopAndWait();
            if (console)
                console->close();
        }
    return true;
}

} // namespace tervan
