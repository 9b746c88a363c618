#pragma once

#include "shell/gui/SingleInstance.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QApplication;

namespace tervan {

// Makes the program's main window; null when it cannot be made.
using MainWindowFactory = std::function<std::unique_ptr<QMainWindow>()>;

// The main window the program makes: the frame plugs its own maker in here
// before the start-up runs. Until then a plain window titled "Tervan".
void SetMainWindowFactory(MainWindowFactory factory);
std::unique_ptr<QMainWindow> CreatePlainMainWindow();

struct StartupOptions {
    std::optional<std::string> programDir; // --program-dir DIR
    QString instanceName = TSingleInstance::DefaultName();
    int splashMilliseconds = 1000; // the splash is shown at least this long
    // Called when the main window is up, just before the event loop runs.
    std::function<void(QMainWindow&)> started;
};

// The program's own command-line options, taken from the arguments Qt left
// over: --program-dir DIR (or --program-dir=DIR). None after printing the
// usage for anything else.
std::optional<StartupOptions> ParseStartupOptions(const QStringList& arguments);

// The application object "DIVUZ": runs the start-up sequence, the event loop
// until the main window closes, and the tear-down.
//   single instance, wait cursor, program directory, registered messages,
//   settings, component library, main window behind the splash (at least
//   the given time), shown maximized, arrow cursor, event loop, release.
// A main window that cannot be made shows the application error box with
// code -5, which always ends the program with that code.
class TDivuzApplication {
public:
    TDivuzApplication(QApplication& app, StartupOptions options);
    ~TDivuzApplication();
    TDivuzApplication(const TDivuzApplication&) = delete;
    TDivuzApplication& operator=(const TDivuzApplication&) = delete;

    // The exit code: 0 after a normal end or when another copy ran.
    int Run();

    // The running application, null outside Run.
    static TDivuzApplication* Current();
    QMainWindow* MainWindow() const { return mainWindow_.get(); }
    // The socket other copies and programs talk to; the frame adds its
    // requests here.
    TSingleInstance& InstanceServer() { return instance_; }

private:
    void BringForward();

    QApplication& app_;
    StartupOptions options_;
    TSingleInstance instance_;
    std::unique_ptr<QMainWindow> mainWindow_;
};

// The whole program: the Qt application, the message and beep sinks, the
// run-time error handler, options, then TDivuzApplication.
int RunTervan(int argc, char** argv);

} // namespace tervan
