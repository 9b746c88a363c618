// Files named on the command line and handed over by a second copy, opened
// by the real frame in real editor windows.

#include "editor/EditorWindow.h"
#include "editor/EditorWindows.h"
#include "shell/gui/DivuzApplication.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/SingleInstance.h"
#include "shell/gui/WindowMakers.h"
#include "tests/shellgui/QtTestMain.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

namespace tervan {
namespace {

// Runs the whole application on a temporary program directory and looks at the result through
// options_.started, which is called with the main window while it is still open. The window
// factory and the maker table are shared by the test program, so TearDown sets both again.
class OpenFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::App();
        dir_.Write("DODADUDO.INI", test::TempDir::Read(test::ProgramDir() + "/DODADUDO.INI"));
        options_.programDir = dir_.Path();
        // A full path as the instance name puts the socket in this test's own directory, away from
        // a running program or another test.
        options_.instanceName = QString::fromStdString(dir_.File("instance"));
        options_.splashMilliseconds = 20;
        SetMainWindowFactory(CreateDivuzFrame);
        // The copy must be taken before RegisterEditorWindows changes the table.
        savedMakers_ = WindowMakers();
        RegisterEditorWindows();
        example_ = test::ProgramDir() + "/examples/rc-lowpass.gef";
        missing_ = dir_.File("gone.gef");
    }
    void TearDown() override {
        WindowMakers() = savedMakers_;
        SetMainWindowFactory(CreatePlainMainWindow);
    }

    // The file names of the frame's editor windows, in window-list order.
    static std::vector<std::string> OpenDesigns(QMainWindow& window) {
        std::vector<std::string> names;
        auto* frame = dynamic_cast<TDivuzFrame*>(&window);
        if (!frame)
            return names;
        for (QMdiSubWindow* sub : frame->Client()->subWindowList())
            if (auto* editor = qobject_cast<TEditorWindow*>(sub->widget()))
                names.push_back(editor->Design().FileName);
        return names;
    }
    std::vector<std::string> FileBoxes() const {
        std::vector<std::string> texts;
        // Boxes with other titles are left out, so they do not disturb the comparisons.
        for (const auto& box : boxes_.boxes)
            if (box.title == "File Error")
                texts.push_back(box.text);
        return texts;
    }

    test::TempDir dir_;
    test::RecordingMessageSink boxes_;
    StartupOptions options_;
    std::string example_, missing_;

private:
    TWindowMakers savedMakers_;
};

TEST_F(OpenFilesTest, CommandLineFilesOpenOnceTheFrameIsUp) {
    options_.files = {example_, missing_};
    std::vector<std::string> designs;
    bool maximized = false;
    options_.started = [&](QMainWindow& window) {
        // The windows are read inside the hook, while the frame exists; the zero timer then closes
        // it after the hook has returned, which lets Run finish.
        designs = OpenDesigns(window);
        maximized = window.isMaximized();
        QTimer::singleShot(0, &window, &QWidget::close);
    };
    TDivuzApplication app(test::App(), options_);
    EXPECT_EQ(app.Run(), 0);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(designs, std::vector<std::string>{example_});
    EXPECT_EQ(FileBoxes(), std::vector<std::string>{"File does not exsist : \r" + missing_});
}

TEST_F(OpenFilesTest, ASecondCopyHandsItsFilesToTheRunningCopy) {
    // A name that needs the request's encoding.
    const std::string odd = dir_.Write("a b%41\n.gef", test::TempDir::Read(example_));
    std::optional<TSingleInstance::Outcome> second;
    std::optional<QByteArray> relative;
    std::vector<std::string> designs;
    bool raised = false;
    std::thread other;
    options_.started = [&](QMainWindow& window) {
        // Starting minimized gives the later check its meaning: the window must have been restored
        // by the request.
        window.showMinimized();
        // Start and Request wait for an answer that this thread's event loop has to give, so
        // calling them here directly would block the very loop they wait for.
        other = std::thread([&] {
            TSingleInstance copy(options_.instanceName);
            second = copy.Start({example_, missing_, odd});
            relative = TSingleInstance::Request(options_.instanceName, "open net.inp");
            // Widgets belong to the main thread, so the look at the window and its closing are
            // queued there, after both requests have returned.
            QMetaObject::invokeMethod(&window, [&] {
                designs = OpenDesigns(window);
                raised = !window.isMinimized();
                window.close();
            });
        });
    };
    TDivuzApplication app(test::App(), options_);
    EXPECT_EQ(app.Run(), 0);
    // The other thread writes second and relative, so they may be read only after the join.
    other.join();
    EXPECT_EQ(second, TSingleInstance::Outcome::OtherRaised);
    EXPECT_EQ(relative, QByteArray("error"));
    EXPECT_TRUE(raised);
    // The missing file sits between the two good ones and must not stop the second.
    EXPECT_EQ(designs, (std::vector<std::string>{example_, odd}));
    EXPECT_EQ(FileBoxes(), std::vector<std::string>{"File does not exsist : \r" + missing_});
}

TEST_F(OpenFilesTest, FilesHandedOverDuringStartUpOpenAfterTheCommandLineFiles) {
    const std::string handed = dir_.Write("handed.gef", test::TempDir::Read(example_));
    options_.files = {example_};
    options_.splashMilliseconds = 300; // the request arrives while the splash shows
    std::optional<QByteArray> answer;
    std::thread other([&] {
        // The thread starts before the application exists, so early requests get no answer; it
        // tries again, up to 5000 times, until one comes.
        for (int i = 0; i < 5000 && !answer; ++i) {
            answer = TSingleInstance::Request(options_.instanceName,
                                              TSingleInstance::OpenRequest(handed), 100);
            if (!answer)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    std::vector<std::string> designs;
    options_.started = [&](QMainWindow& window) {
        // The handed file must already be open when this hook is called, not at some later turn of
        // the event loop.
        designs = OpenDesigns(window);
        QTimer::singleShot(0, &window, &QWidget::close);
    };
    TDivuzApplication app(test::App(), options_);
    EXPECT_EQ(app.Run(), 0);
    other.join();
    EXPECT_EQ(answer, QByteArray("ok"));
    EXPECT_EQ(designs, (std::vector<std::string>{example_, handed}));
}

} // namespace
} // namespace tervan
