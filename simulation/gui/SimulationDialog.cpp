/*
 * Starts the external simulator on an input file, watches its console window and may open the
 * graph of the output when the run is over. RunSimulator prepares the files, starts the console
 * and then sets a timer. From then on CheckRun decides, at each tick and when the console is
 * destroyed, whether the run has ended. Buttons and signals mostly leave flags that CheckRun picks
 * up. The dialog deletes itself on closing, and its destructor removes the temporary PIF, so each
 * early exit only has to call close.
 */
#include "simulation/gui/SimulationDialog.h"

#include "model/Design.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "postprocessor/gui/GraphWindow.h"
#include "postprocessor/gui/GraphWindows.h"
#include "resources/Pictures.h"
#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/Help.h"
#include "shell/gui/TopBar.h"
#include "simulation/SimulationFiles.h"
#include "simulation/gui/SimulatorConsole.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace tervan {

namespace {

// Gives null both for a null widget and for one whose window is not a TDivuzFrame, so callers have
// to test the result.
TDivuzFrame* FrameOf(QWidget* widget) {
    return widget ? qobject_cast<TDivuzFrame*>(widget->window()) : nullptr;
}

void SimulationError(const std::string& text) {
    ShowMessage("Simulation Error", text, MsgIcon::Stop, MsgButtons::Ok);
}

} // namespace

TSimulationDialog::TSimulationDialog(QWidget* parent, const std::string& inputFile,
                                     const TDesign* design, QWidget* owner)
    : QDialog(parent), inputFile_(inputFile), outputFile_(OutputFileFor(inputFile)), owner_(owner) {
    // Without a design title_ keeps its initial value; a design with a missing or empty title gets
    // "No title".
    if (design)
        title_ = design->Title && !design->Title->empty() ? *design->Title : "No title";
    if (TDivuzFrame* frame = FrameOf(parent))
        if (TTopBar* bar = frame->TopBar()) {
            bar->SetZoom(0);
            bar->SetObjectCount(0);
            bar->SetMessage("Simulation of", inputFile_);
        }

    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    auto* picture = new QLabel(this);
    picture->setPixmap(LoadIconResource("AppDivuz").pixmap(32, 32));
    SetControlId(picture, idPicture);
    auto* shade = new QFrame(this);
    shade->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SetControlId(shade, idFrame);
    status_ = new QLabel(QStringLiteral("Calculating your schematic design"), shade);
    SetControlId(status_, idStatus);
    wait_ = new QLabel(QStringLiteral("Please wait ...."), shade);
    auto* wait = wait_;
    auto* inner = new QVBoxLayout(shade);
    inner->addWidget(status_);
    inner->addWidget(wait);
    auto* show = new QPushButton(QStringLiteral("&Show"), this);
    SetControlId(show, idShow);
    autostart_ = new QCheckBox(QStringLiteral("&Autostart Graph"), this);
    SetControlId(autostart_, idAutostart);

    auto* grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0);
    grid->addWidget(shade, 0, 1, 1, 2);
    grid->addWidget(autostart_, 1, 1);
    grid->addWidget(show, 1, 2);

    // Just leaves a request. CheckRun brings the console forward at its next call, which avoids
    // touching a console that does not exist yet.
    connect(show, &QPushButton::clicked, this, [this] { showPending_ = true; });
    connect(autostart_, &QCheckBox::clicked, this,
            [](bool checked) { Settings.AutoStartGraph = checked; });

    // Set-up.
    autostart_->setChecked(Settings.AutoStartGraph);
    status_->setText(QStringLiteral("Running simulator"));
    setWindowTitle(QStringLiteral("Simulating ") + QString::fromStdString(inputFile_));
}

TSimulationDialog::~TSimulationDialog() {
    StopTimer();
    DeleteTempPif();
}

// Can run twice, after a failed start and again in the destructor, because a file that is already
// gone is skipped.
void TSimulationDialog::DeleteTempPif() {
    if (tempPif_ && NameExists(*tempPif_))
        ::unlink(tempPif_->c_str());
}

void TSimulationDialog::StopTimer() {
    timer_.stop();
    timerRunning_ = false;
}

void TSimulationDialog::MakeTempPifName() {
    // The qualifier is needed: inside the class the member of the same name hides the free
    // function. CopyPif below does the same.
    tempPif_ = tervan::MakeTempPifName(TempPifDirectory(), TickCount(), NameExists);
}

bool TSimulationDialog::CopyPif() {
    if (!tempPif_)
        return false;
    if (tervan::CopyPif(*tempPif_))
        return true;
    // Forgetting the name after a failed copy means DeleteTempPif has nothing to unlink later.
    tempPif_.reset();
    return false;
}

void TSimulationDialog::RunSimulator() {
    // Has to come before the old output is removed, because with equal paths that step would
    // delete the input file. Absolute paths are compared so that two spellings relative to the
    // working directory still match.
    if (AbsolutePath(outputFile_) == AbsolutePath(inputFile_)) {
        SimulationError("The output file would be the input file:\r" + inputFile_ +
                        "\rChoose another output extension.");
        close();
        return;
    }
    // An old output must never pass for this run's result.
    if (std::remove(outputFile_.c_str()) != 0 && errno != ENOENT) {
        SimulationError("Cannot delete the old output file :\r" + outputFile_ + "\r" +
                        std::strerror(errno) + "\rCheck the file's permissions.");
        close();
        return;
    }
    MakeTempPifName();
    if (!CopyPif()) {
        close();
        return;
    }
    QWidget* consoleParent = parentWidget() ? parentWidget()->window() : nullptr;
    const int result = TSimulatorConsole::StartPif(*tempPif_, inputFile_, outputFile_,
                                                   consoleParent, this, owner_);
    // Follows the WinExec convention, where results below 32 are error codes and 32 or more means
    // started.
    if (result < 32) {
        ShowMessage("Error running simulator",
                    StartErrorText(result, Settings.SimulatorPath.value_or("")), MsgIcon::Stop,
                    MsgButtons::Ok);
        dosWindow_ = nullptr;
        DeleteTempPif();
        close();
        return;
    }
    // StartPif returns just a number, so the console it opened is searched for among the top-level
    // windows. If none is found, the first timer tick treats the run as ended.
    FindDosWindow();
    if (dosWindow_) {
        // Records the result but does not end the run. After a failure the dialog waits, with the
        // console still open for reading, until that window is closed.
        connect(dosWindow_, &TSimulatorConsole::Finished, this, [this](bool succeeded) {
            succeeded_ = succeeded;
            if (!succeeded) {
                status_->setText(QStringLiteral("The simulation failed"));
                wait_->setText(QStringLiteral("Close the simulator's window to end the run."));
            }
        });
        // A finished run is noticed at once, not only at the next tick.
        connect(dosWindow_, &QObject::destroyed, this, &TSimulationDialog::CheckRun,
                Qt::QueuedConnection);
    }
    timerRunning_ = true;
    timer_.start(TimerPeriodMs, this);
}

void TSimulationDialog::FindDosWindow() {
    dosWindow_ = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* console = qobject_cast<TSimulatorConsole*>(window);
        // Run() tells this dialog's console from those of other simulations running at the same
        // time. The title must be exactly "Simulating...", as the cut at 254 characters does not
        // shorten a longer title enough to match.
        if (console && console->Run() == this &&
            console->windowTitle().left(254) == QLatin1String("Simulating...")) {
            dosWindow_ = console;
            return;
        }
    }
}

// Called both by the timer and by the console's destruction, so ended_ keeps the closing steps
// from running twice. It is set before the graph is opened, which covers calls that arrive during
// that step too.
void TSimulationDialog::CheckRun() {
    if (ended_)
        return;
    // A hidden console ends the run just as a destroyed one does. A minimised window still counts
    // as visible in Qt, so minimising it does not.
    if (!dosWindow_ || !dosWindow_->isVisible()) {
        ended_ = true;
        StopTimer();
        // The setting is read at the end of the run, so a change of the Autostart box while the
        // simulator works still takes effect.
        if (Settings.AutoStartGraph && succeeded_)
            OpenGraph();
        close();
        return;
    }
    if (showPending_) {
        dosWindow_->raise();
        dosWindow_->showMaximized();
        dosWindow_->activateWindow();
        showPending_ = false;
    }
}

void TSimulationDialog::OpenGraph() {
    // Without a TDivuzFrame around the parent there is nowhere to open the graph, and nothing
    // happens.
    if (TDivuzFrame* frame = FrameOf(parentWidget()))
        graph_ = OpenGraphWindow(*frame, outputFile_, title_);
}

void TSimulationDialog::timerEvent(QTimerEvent* /*event*/) {
    CheckRun();
}

void TSimulationDialog::keyPressEvent(QKeyEvent* event) {
    // Only a plain F1 opens the help. Other keys, F1 with a modifier included, go to QDialog,
    // which keeps its own handling such as Escape.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpContext(this, hcSimulation);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tervan
