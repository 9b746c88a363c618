#include "shell/gui/DivuzApplication.h"

#include "shell/gui/DisplayCheck.h"

#include "library/LibraryLoader.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/DebugTimes.h"
#include "shell/ProgramDirectory.h"
#include "shell/RunError.h"
#include "shell/SearchFile.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"
#include "shell/gui/ApplicationError.h"
#include "shell/gui/DebugGrab.h"
#include "shell/gui/DisplayCheck.h"
#include "shell/gui/FileOpener.h"
#include "shell/gui/MessageBus.h"
#include "shell/gui/QtMessageSink.h"
#include "shell/gui/SplashPicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>

#include <iostream>
#include <sstream>
#include <utility>

namespace tervan {

namespace {

MainWindowFactory& Factory() {
    static MainWindowFactory factory = CreatePlainMainWindow;
    return factory;
}

TDivuzApplication* current = nullptr;

// Keeps the splash painted while the rest of its minimum time passes.
void WaitUntil(const QElapsedTimer& since, int milliseconds) {
    qint64 left = milliseconds - since.elapsed();
    if (left <= 0)
        return;
    QEventLoop wait;
    QTimer::singleShot(static_cast<int>(left), &wait, &QEventLoop::quit);
    wait.exec();
}

} // namespace

void SetMainWindowFactory(MainWindowFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<QMainWindow> CreatePlainMainWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Tervan"));
    return window;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                              std::ostream& err) {
    static constexpr const char* usage = "usage: tervan [--program-dir DIR] [FILE...]\n";
    const auto refuse = [&](const std::string& why) {
        err << "tervan: " << why << "\n" << usage;
        return TCommandLine{std::nullopt, 2};
    };
    StartupOptions options;
    bool filesOnly = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (filesOnly || !a.starts_with('-')) {
            if (a.empty())
                return refuse("empty file name");
            options.files.push_back(AbsolutePath(a));
        } else if (a == "--") {
            filesOnly = true;
        } else if (a == "--help" || a == "-h") {
            out << usage;
            return TCommandLine{std::nullopt, 0};
        } else if (a == "--program-dir" || a.starts_with("--program-dir=")) {
            std::string dir;
            if (a == "--program-dir") {
                if (i + 1 < arguments.size())
                    dir = arguments[++i];
            } else {
                dir = a.substr(a.find('=') + 1);
            }
            if (dir.empty())
                return refuse("--program-dir needs a directory");
            options.programDir = dir;
        } else {
            return refuse("unknown option " + a);
        }
    }
    return TCommandLine{std::move(options), 0};
}

TDivuzApplication::TDivuzApplication(QApplication& app, StartupOptions options)
    : app_(app), options_(std::move(options)), instance_(options_.instanceName) {}

TDivuzApplication::~TDivuzApplication() {
    if (current == this)
        current = nullptr;
}

TDivuzApplication* TDivuzApplication::Current() {
    return current;
}

void TDivuzApplication::BringForward() {
    if (!mainWindow_)
        return;
    if (mainWindow_->isMinimized())
        mainWindow_->showMaximized();
    mainWindow_->raise();
    mainWindow_->activateWindow();
    // A box or dialog that holds the program stays in front of it.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

int TDivuzApplication::Run() {
    switch (instance_.Start(options_.files)) {
    case TSingleInstance::Outcome::First:
        break;
    case TSingleInstance::Outcome::OtherRaised:
        // The user started a program and sees no new window: say where it went.
        if (options_.files.empty())
            std::cerr
                << "tervan: Tervan is already running; its window was brought to the front.\n";
        else
            std::cerr << "tervan: Tervan is already running; " << options_.files.size()
                      << (options_.files.size() == 1 ? " file was" : " files were")
                      << " handed to it to open.\n";
        return 0;
    case TSingleInstance::Outcome::OtherUnreachable:
        ShowMessage("Tervan startup", "Error : Cannot find Tervan window", MsgIcon::None,
                    MsgButtons::Ok);
        return 0;
    }
    current = this;
    QObject::connect(&instance_, &TSingleInstance::RaiseRequested, [this] { BringForward(); });
    instance_.SetHandler("open", [this](const QByteArray& argument) {
        std::string path = TSingleInstance::OpenPath(argument);
        if (!path.starts_with('/'))
            return QByteArray("error");
        // Answered at once: opening may show a box, which must not keep the
        // other copy waiting.
        QMetaObject::invokeMethod(
            &instance_, [this, path] { OpenFromOutside(path); }, Qt::QueuedConnection);
        return QByteArray("ok");
    });

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::string programDir = DetermineProgramDir(options_.programDir);
    RegisterMessages();
    {
        // The settings file is read once for both, and the files both name
        // are looked for once.
        const TSearchFileScope searches;
        LoadComponentLibrary(InitialiseSettings(programDir));
    }

    app_.setApplicationName(QStringLiteral("DIVUZ"));
    {
        // The splash's time runs from its creation, which includes drawing
        // its picture.
        QElapsedTimer shown;
        shown.start();
        QSplashScreen splash(SplashPicture());
        splash.show();
        splash.repaint();
        // The frame is made, laid out and drawn once (which loads its fonts
        // and pictures) while the splash shows: its minimum time covers that
        // work instead of adding to it. The settings and library are read
        // before it, so that their boxes are never hidden behind it.
        mainWindow_ = Factory() ? Factory()() : nullptr;
        if (mainWindow_) {
            // Maximizing is the window manager's job; without one the window
            // still fills the screen.
            if (QScreen* screen = splash.screen())
                mainWindow_->setGeometry(screen->availableGeometry());
            mainWindow_->ensurePolished();
            mainWindow_->grab();
            // Its window is made now, so that showing it only maps it.
            mainWindow_->winId();
            WaitUntil(shown, options_.splashMilliseconds);
            mainWindow_->showMaximized();
            splash.finish(mainWindow_.get());
            MarkDebugTime("frame-shown");
        }
    }
    if (!mainWindow_) {
        QGuiApplication::restoreOverrideCursor();
        ApplicationErrorContinues(-5); // no main window: the program ends whatever the answer
        ReleaseComponentLibrary();
        Settings = TSettings{};
        current = nullptr;
        return -5;
    }
    QGuiApplication::restoreOverrideCursor();

    ScheduleDebugGrab(*mainWindow_); // also of boxes that opening the files shows
    for (const std::string& file : options_.files)
        OpenInMainWindow(file);
    ready_ = true;
    for (const std::string& file : std::exchange(pendingFiles_, {}))
        OpenInMainWindow(file);
    if (options_.started)
        options_.started(*mainWindow_);
    app_.exec();

    ready_ = false;
    mainWindow_.reset();
    ReleaseComponentLibrary();
    Settings = TSettings{};
    current = nullptr;
    return 0;
}

void TDivuzApplication::OpenFromOutside(const std::string& path) {
    if (!ready_) {
        pendingFiles_.push_back(path);
        return;
    }
    BringForward();
    OpenInMainWindow(path);
}

void TDivuzApplication::OpenInMainWindow(const std::string& path) {
    if (auto* opener = dynamic_cast<TFileOpener*>(mainWindow_.get()))
        opener->OpenNamedFile(path);
}

int RunTervan(int argc, char** argv) {
    // --help needs no display: answered before Qt starts when nothing in
    // front of it is one of Qt's own options.
    {
        std::ostringstream ignored;
        TCommandLine early =
            ParseCommandLine(std::vector<std::string>(argv, argv + argc), std::cout, ignored);
        if (!early.options && early.exitStatus == 0)
            return 0;
    }
    bool platformOption = false;
    for (int i = 1; i < argc; ++i)
        platformOption = platformOption || std::string_view(argv[i]) == "-platform";
    if (std::optional<std::string> missing = MissingDisplay(platformOption)) {
        std::cerr << *missing << '\n';
        return 1;
    }
    QApplication app(argc, argv);
    QtMessageSink messages;
    ScopedMessageSink installed(messages);
    QtBeepSink beeps;
    BeepSink* previousBeep = SetBeepSink(&beeps);
    InstallRunErrorHandler();
    InstallOutOfMemoryHandler();

    // Qt has taken its own options out of argv; the rest stay bytes, as file
    // names are.
    TCommandLine line =
        ParseCommandLine(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
    int status = line.exitStatus;
    if (line.options) {
        TDivuzApplication divuz(app, std::move(*line.options));
        status = divuz.Run();
    }
    SetBeepSink(previousBeep);
    return status;
}

} // namespace tervan
