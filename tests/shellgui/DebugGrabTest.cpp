#include "shell/gui/DebugGrab.h"
#include "shell/gui/MenuResources.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

namespace tervan {
namespace {

// A command that opens a modal dialog still gets its picture, taken while the
// dialog is up; then the dialog and the program end.
TEST(DebugGrabTest, ACommandThatOpensAModalDialogIsGrabbed) {
    test::TempDir dir;
    const std::string shot = dir.File("shot.png");
    qputenv("TERVAN_DEBUG_GRAB", QByteArray::fromStdString(shot));
    qputenv("TERVAN_DEBUG_GRAB_DELAY", "0");
    qputenv("TERVAN_DEBUG_GRAB_COMMAND", "103");
    QMainWindow window;
    QAction* setup = window.menuBar()->addMenu("&File")->addAction("P&rinter setup...");
    SetCommandId(setup, 103);
    bool dialogWasUp = false;
    bool dialogEnded = false;
    QObject::connect(setup, &QAction::triggered, &window, [&] {
        QDialog dialog(&window);
        QTimer::singleShot(0, &dialog, [&] { dialogWasUp = dialog.isVisible(); });
        dialog.exec();
        dialogEnded = true;
    });
    window.show();
    // A stuck grab fails the test instead of hanging it.
    QTimer::singleShot(20000, qApp, [] { QCoreApplication::exit(1); });
    ScheduleDebugGrab(window);
    const int status = QApplication::exec();
    for (const char* name :
         {"TERVAN_DEBUG_GRAB", "TERVAN_DEBUG_GRAB_DELAY", "TERVAN_DEBUG_GRAB_COMMAND"})
        qunsetenv(name);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(dialogWasUp);
    EXPECT_TRUE(dialogEnded);
    EXPECT_TRUE(std::filesystem::exists(shot));
}

} // namespace
} // namespace tervan
