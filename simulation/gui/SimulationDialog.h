#pragma once

#include <QBasicTimer>
#include <QDialog>
#include <QPointer>

#include <optional>
#include <string>

class QCheckBox;
class QLabel;

namespace tervan {

class TDesign;
class TSimulatorConsole;

// The modeless SIMULATION dialog of one simulator run. It writes a private
// copy of the template PIF with the simulator's path and the title
// "Simulating...", starts it on the input file and the output file (the old
// output deleted first, so a graph never shows a former run's results), finds
// the console window of its own run, and looks once a second (timer 100)
// whether that window has gone; a finished run is also noticed at once. When
// the run succeeded and Autostart Graph is set, it opens a graph window on the
// output file; then it closes. Each run has its own dialog, PIF, console and
// timer, so several can run at a time. Destroying the dialog deletes its PIF.
class TSimulationDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int idPicture = 100;
    static constexpr int idStatus = 101;
    static constexpr int idAutostart = 102;
    static constexpr int idFrame = 105;
    static constexpr int idShow = 502;
    static constexpr int TimerId = 100;
    static constexpr int TimerPeriodMs = 1000;

    // With a design the graph's caption is its title ("No title" without
    // one); without, the output file's name. owner is the window the run was
    // started from, which asks before it closes while the run goes on.
    TSimulationDialog(QWidget* parent, const std::string& inputFile, const TDesign* design,
                      QWidget* owner = nullptr);
    ~TSimulationDialog() override;

    const std::string& InputFile() const { return inputFile_; }
    const std::string& OutputFile() const { return outputFile_; }
    const std::optional<std::string>& Title() const { return title_; }
    TSimulatorConsole* DosWindow() const { return dosWindow_; }
    bool TimerRunning() const { return timerRunning_; }
    bool ShowPending() const { return showPending_; }
    const std::optional<std::string>& TempPif() const { return tempPif_; }
    // The graph window opened at the end, if any.
    QWidget* GraphWindow() const { return graph_; }

    // Prepares the PIF and starts the simulator; on failure the dialog has
    // shown its box and closes itself.
    void RunSimulator();
    void MakeTempPifName();
    bool CopyPif();
    // Finds the console of this run among the top-level windows.
    void FindDosWindow();
    // One look at the run: its end, or a pending Show.
    void CheckRun();
    void OpenGraph();

protected:
    void timerEvent(QTimerEvent* event) override;
    // F1 opens the simulation's page of the manual, as over every dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StopTimer();
    void DeleteTempPif();

    std::string inputFile_;
    std::string outputFile_;
    std::optional<std::string> title_;
    QPointer<TSimulatorConsole> dosWindow_;
    bool timerRunning_ = false;
    bool showPending_ = false;
    std::optional<std::string> tempPif_;
    QPointer<QWidget> owner_;
    // The run's end as the console reported it: false until it succeeded.
    bool succeeded_ = false;
    bool ended_ = false;
    QBasicTimer timer_;
    QPointer<QWidget> graph_;
    QLabel* status_;
    QLabel* wait_;
    QCheckBox* autostart_;
};

} // namespace tervan
