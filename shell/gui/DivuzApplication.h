#pragma once

#include "shell/gui/SingleInstance.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
    // The files to open once the main window is up, absolute paths.
    std::vector<std::string> files;
    QString instanceName = TSingleInstance::DefaultName();
    int splashMilliseconds = 1000; // the splash is shown at least this long
    // Called when the main window is up and the files are open, just before
    // the event loop runs.
    std::function<void(QMainWindow&)> started;
};

// What the command line asks for: a start with these options, or an end with
// the exit status once the usage has been printed.
struct TCommandLine {
    std::optional<StartupOptions> options;
    int exitStatus = 0;
};

// The program's own arguments, after Qt has taken out its options:
//   tervan [--program-dir DIR] [--] [FILE...]
// (also --program-dir=DIR). Files are made absolute against the current
// directory. --help prints the usage on out and ends with 0; an unknown
// option, a missing DIR or an empty file name prints it on err and ends with 2.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                              std::ostream& err);

// The application object "DIVUZ": runs the start-up sequence, the event loop
// until the main window closes, and the tear-down.
//   single instance (a second copy hands its files to the first), wait
//   cursor, program directory, registered messages, settings, component
//   library, main window behind the splash (at least the given time), shown
//   maximized, arrow cursor, the files opened, event loop, release.
// While it runs, "open PATH" requests over the socket bring the main window
// forward and open the file (after the start-up has opened its own).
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
    // A file from another copy: opened now, or once the start-up is done.
    void OpenFromOutside(const std::string& path);
    void OpenInMainWindow(const std::string& path);

    QApplication& app_;
    StartupOptions options_;
    TSingleInstance instance_;
    std::unique_ptr<QMainWindow> mainWindow_;
    bool ready_ = false; // the main window is shown and the files are open
    std::vector<std::string> pendingFiles_;
};

// The whole program: the Qt application, the message and beep sinks, the
// run-time error handler, options, then TDivuzApplication.
int RunTervan(int argc, char** argv);

} // namespace tervan
