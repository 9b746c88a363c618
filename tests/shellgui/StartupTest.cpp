/*
 * Runs application start-up inside the test process, on a temporary program directory, and checks
 * exit status, message boxes and what is left behind. A test puts its probes in options_.started,
 * which is called with the main window while Run is active; the lambda copies state into locals,
 * and the expectations follow once Run has returned. Second copies and clients work from another
 * thread, because the first copy has to process events on the test's thread to answer them. The
 * command line test needs no window: it feeds argument lists to the parser and compares options,
 * status and both output streams.
 */
#include "library/ComponentLibrary.h"
#include "platform/Environment.h"
#include "shell/Settings.h"
#include "shell/gui/DivuzApplication.h"
#include "shell/gui/SingleInstance.h"
#include "tests/shellgui/QtTestMain.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QGuiApplication>
#include <QLockFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

namespace tervan {
namespace {

// A start-up on a program directory and an instance name of its own.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::App();
        dir_.Write("DODADUDO.INI", "[MAIN]\r\n");
        options_.programDir = dir_.Path();
        // The instance name is a path inside the temporary directory, so the lock file made from
        // it lies there too and cannot clash with another running copy.
        options_.instanceName = QString::fromStdString(dir_.File("instance"));
        options_.splashMilliseconds = 20;
    }
    // The factory outlives the fixture, so a test that replaced it would otherwise pass its
    // replacement on to the next one.
    void TearDown() override { SetMainWindowFactory(CreatePlainMainWindow); }

    test::TempDir dir_;
    // Nothing hands this sink to the application: while it exists, boxes are recorded in it and
    // answered from its list.
    test::RecordingMessageSink boxes_;
    StartupOptions options_;
};

TEST_F(StartupTest, FirstCopyShowsTheMainWindowMaximizedAndReleasesAtExit) {
    bool maximized = false;
    QString title;
    bool waitCursor = true;
    std::size_t libraryCount = 0;
    std::string programDir;
    // Library and settings must be sampled here, while the window is up, because both are empty
    // again by the time Run returns.
    options_.started = [&](QMainWindow& window) {
        maximized = window.isMaximized() && window.isVisible();
        title = window.windowTitle();
        waitCursor = QGuiApplication::overrideCursor() != nullptr;
        libraryCount = ComponentLibrary.Count();
        programDir = Settings.ProgramDir;
        // The close is posted to the event loop, so this callback finishes before the window goes
        // away and Run can end.
        QTimer::singleShot(0, &window, &QWidget::close);
    };
    TDivuzApplication app(test::App(), options_);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(title, QStringLiteral("Tervan"));
    EXPECT_FALSE(waitCursor);
    EXPECT_EQ(libraryCount, 4u); // the built-ins
    EXPECT_EQ(programDir, dir_.Path() + "/");
    // app is still in scope here, so it is Run itself, not the destructor, that has emptied the
    // library and the settings and cleared Current.
    EXPECT_EQ(ComponentLibrary.Count(), 0u);
    EXPECT_EQ(Settings.ProgramDir, "");
    EXPECT_EQ(TDivuzApplication::Current(), nullptr);
    // The settings boxes of this INI, shown during start-up.
    ASSERT_FALSE(boxes_.boxes.empty());
    EXPECT_EQ(boxes_.boxes[0].title, "Initialisation Error");
}

TEST_F(StartupTest, SecondCopyBringsTheFirstForwardAndEnds) {
    std::optional<TSingleInstance::Outcome> second;
    bool raised = false;
    std::thread other;
    options_.started = [&](QMainWindow& window) {
        window.showMinimized();
        // The second copy needs a thread of its own: its Start waits for an answer that the first
        // copy gives from the event loop on this thread.
        other = std::thread([&] {
            TSingleInstance copy(options_.instanceName);
            second = copy.Start();
            // With the window as context, the lambda runs on the window's thread, where widgets
            // may be touched. It is queued after Start has returned, so the window should be
            // raised by then.
            QMetaObject::invokeMethod(&window, [&window, &raised] {
                raised = !window.isMinimized();
                window.close();
            });
        });
    };
    TDivuzApplication app(test::App(), options_);
    EXPECT_EQ(app.Run(), 0);
    // Joining before second is read makes the other thread's write visible here; a thread still
    // joinable at destruction would end the process.
    other.join();
    EXPECT_EQ(second, TSingleInstance::Outcome::OtherRaised);
    EXPECT_TRUE(raised);
}

TEST_F(StartupTest, RunningCopyThatCannotBeReachedGivesTheStartupBox) {
    // The test holds the lock itself but runs no server, so start-up finds a copy that seems to be
    // running and cannot be reached.
    QLockFile held(options_.instanceName + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    bool started = false;
    options_.started = [&](QMainWindow&) { started = true; };
    TDivuzApplication app(test::App(), options_);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_FALSE(started);
    // Exactly one box: the instance check ends the start-up before the settings of this INI can
    // bring up theirs.
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].title, "Tervan startup");
    EXPECT_EQ(boxes_.boxes[0].text, "Error : Cannot find Tervan window");
    EXPECT_EQ(boxes_.boxes[0].icon, MsgIcon::None);
}

TEST_F(StartupTest, MissingMainWindowEndsWithMinusFiveWhateverTheAnswer) {
    SetMainWindowFactory([] { return std::unique_ptr<QMainWindow>(); });
    // Ten answers of Yes cover the settings boxes that come first as well as the final question,
    // which is why the checks below look at the last box.
    boxes_.answers.assign(10, MsgResult::Yes);
    TDivuzApplication app(test::App(), options_);
    EXPECT_EQ(app.Run(), -5);
    ASSERT_FALSE(boxes_.boxes.empty());
    EXPECT_EQ(boxes_.boxes.back().title, "Divuz Application Error");
    EXPECT_EQ(boxes_.boxes.back().text,
              "Could not create the main window.\rErrorcode : -5\rContinue anyway ?");
    EXPECT_EQ(ComponentLibrary.Count(), 0u);
}

TEST_F(StartupTest, RequestsOtherThanRaiseGoToTheirHandlers) {
    TSingleInstance server(options_.instanceName);
    ASSERT_EQ(server.Start(), TSingleInstance::Outcome::First);
    // The handler is chosen by the word before the space and gets the rest: "TervanClient? x"
    // calls it with "x", giving "child x".
    server.SetHandler("TervanClient?", [](const QByteArray& arg) { return "child " + arg; });
    std::optional<QByteArray> known;
    std::optional<QByteArray> unknown;
    std::thread client([&] {
        known = TSingleInstance::Request(options_.instanceName, "TervanClient? x");
        unknown = TSingleInstance::Request(options_.instanceName, "Nonsense");
    });
    while (!unknown)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    client.join();
    EXPECT_EQ(known, QByteArray("child x"));
    EXPECT_EQ(unknown, QByteArray("unknown"));
}

TEST(CommandLine, OptionsFilesAndUsage) {
    // Relative names come back joined to the current directory and normalised: "sub/../net.inp"
    // becomes cwd + "/net.inp".
    const std::string cwd = CurrentDirectory();
    const std::string usage = "usage: tervan [--program-dir DIR] [FILE...]\n";
    struct Case {
        std::vector<std::string> arguments;
        bool starts;
        int status;
        std::optional<std::string> programDir;
        std::vector<std::string> files;
        std::string out, err;
    };
    // Options may stand before or after files, and "--" turns whatever follows into file names.
    // Help goes to out with status 0; a usage error goes to err with status 2, its message first
    // and the usage after it.
    const Case cases[] = {
        {{}, true, 0, {}, {}, "", ""},
        {{"--program-dir", "/x"}, true, 0, "/x", {}, "", ""},
        {{"--program-dir=/y", "a.gef"}, true, 0, "/y", {cwd + "/a.gef"}, "", ""},
        {{"/d/amp.gef", "sub/../net.inp", "./run.out"},
         true,
         0,
         {},
         {"/d/amp.gef", cwd + "/net.inp", cwd + "/run.out"},
         "",
         ""},
        {{"--", "-odd.gef", "--help"}, true, 0, {}, {cwd + "/-odd.gef", cwd + "/--help"}, "", ""},
        {{"a b.gef", "--program-dir", "/p"}, true, 0, "/p", {cwd + "/a b.gef"}, "", ""},
        {{"--help"}, false, 0, {}, {}, usage, ""},
        {{"--program-dir"},
         false,
         2,
         {},
         {},
         "",
         "tervan: --program-dir needs a directory\n" + usage},
        {{"--program-dir="},
         false,
         2,
         {},
         {},
         "",
         "tervan: --program-dir needs a directory\n" + usage},
        {{"a.gef", "--other"}, false, 2, {}, {}, "", "tervan: unknown option --other\n" + usage},
        {{"-"}, false, 2, {}, {}, "", "tervan: unknown option -\n" + usage},
        {{""}, false, 2, {}, {}, "", "tervan: empty file name\n" + usage},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"tervan"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        std::ostringstream out, err;
        const TCommandLine line = ParseCommandLine(arguments, out, err);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // This stops the test on a mismatch, so the options are compared only where the parser was
        // expected to give some.
        ASSERT_EQ(line.options.has_value(), c.starts);
        EXPECT_EQ(line.exitStatus, c.status);
        if (line.options) {
            EXPECT_EQ(line.options->programDir, c.programDir);
            EXPECT_EQ(line.options->files, c.files);
        }
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), c.err);
    }
}

} // namespace
} // namespace tervan
