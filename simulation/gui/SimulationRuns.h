#pragma once

#include <string>
#include <vector>

class QWidget;

namespace tervan {

class TDesign;
class TSimulationDialog;
class TSimulatorConsole;

// Starts a simulator run on a netlist for the window it was started from (an
// editor with its design, or a text window without one): the simulation
// dialog over the window's frame, shown, then RunSimulator. The dialog, or
// null when it has already closed after a failure.
TSimulationDialog* StartSimulationRun(QWidget* from, const std::string& inputFile,
                                      const TDesign* design);

// The consoles whose simulator still runs, of runs started from owner (all
// when owner is null).
std::vector<TSimulatorConsole*> RunningSimulations(const QWidget* owner = nullptr);

// Asked before a window closes: when runs started from it still go on, asks
// whether to stop them; Yes stops them and waits for their end (true), No
// keeps the window (false). True at once when none runs.
bool MayCloseRunsOf(const QWidget* owner);

} // namespace tervan
