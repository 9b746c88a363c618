#include "shell/gui/DivuzApplication.h"

#include "library/LibraryLoader.h"
#include "platform/MessageService.h"
#include "shell/ProgramDirectory.h"
#include "shell/RunError.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"
#include "shell/gui/ApplicationError.h"
#include "shell/gui/MessageBus.h"
#include "shell/gui/QtMessageSink.h"
#include "shell/gui/SplashPicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSplashScreen>
#include <QTimer>

#include <cstdio>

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

std::optional<StartupOptions> ParseStartupOptions(const QStringList& arguments) {
    StartupOptions options;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--program-dir") && i + 1 < arguments.size() &&
            !arguments[i + 1].isEmpty()) {
            options.programDir = arguments[++i].toStdString();
        } else if (a.startsWith(QLatin1String("--program-dir=")) && a.size() > 14) {
            options.programDir = a.mid(14).toStdString();
        } else {
            std::fprintf(stderr, "tervan: unknown argument %s\nusage: tervan [--program-dir DIR]\n",
                         a.toLocal8Bit().constData());
            return std::nullopt;
        }
    }
    return options;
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
}

int TDivuzApplication::Run() {
    switch (instance_.Start()) {
    case TSingleInstance::Outcome::First:
        break;
    case TSingleInstance::Outcome::OtherRaised:
        return 0;
    case TSingleInstance::Outcome::OtherUnreachable:
        ShowMessage("Tervan startup", "Error : Cannot find Tervan window", MsgIcon::None,
                    MsgButtons::Ok);
        return 0;
    }
    current = this;
    QObject::connect(&instance_, &TSingleInstance::RaiseRequested, [this] { BringForward(); });

    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::string programDir = DetermineProgramDir(options_.programDir);
    RegisterMessages();
    InitialiseSettings(programDir);
    LoadComponentLibrary();

    app_.setApplicationName(QStringLiteral("DIVUZ"));
    mainWindow_ = Factory() ? Factory()() : nullptr;
    if (!mainWindow_) {
        QGuiApplication::restoreOverrideCursor();
        ApplicationErrorContinues(-5); // no main window: the program ends whatever the answer
        ReleaseComponentLibrary();
        Settings = TSettings{};
        current = nullptr;
        return -5;
    }
    {
        QSplashScreen splash(SplashPicture());
        QElapsedTimer shown;
        shown.start();
        splash.show();
        splash.repaint();
        WaitUntil(shown, options_.splashMilliseconds);
        mainWindow_->showMaximized();
        splash.finish(mainWindow_.get());
    }
    QGuiApplication::restoreOverrideCursor();

    if (options_.started)
        options_.started(*mainWindow_);
    app_.exec();

    mainWindow_.reset();
    ReleaseComponentLibrary();
    Settings = TSettings{};
    current = nullptr;
    return 0;
}

int RunTervan(int argc, char** argv) {
    QApplication app(argc, argv);
    QtMessageSink messages;
    ScopedMessageSink installed(messages);
    QtBeepSink beeps;
    BeepSink* previousBeep = SetBeepSink(&beeps);
    InstallRunErrorHandler();
    InstallOutOfMemoryHandler();

    int status = 2;
    if (auto options = ParseStartupOptions(QApplication::arguments())) {
        TDivuzApplication divuz(app, std::move(*options));
        status = divuz.Run();
    }
    SetBeepSink(previousBeep);
    return status;
}

} // namespace tervan
