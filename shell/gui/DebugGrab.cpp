#include "shell/gui/DebugGrab.h"

#include "shell/gui/MenuResources.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace tervan {

namespace {

// The dialog in front: the modal one, else the last visible dialog.
QWidget* FrontDialog() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* front = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(top) && top->isVisible())
            front = top;
    return front;
}

// Where there is no screen, the main window with every other visible window
// painted over it where it stands, as a screen would show them.
QPixmap GrabWindows(QMainWindow& window) {
    QPixmap picture = window.grab();
    QPainter painter(&picture);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top == &window || !top->isVisible() || top->isMinimized())
            continue;
        painter.drawPixmap(top->geometry().topLeft() - window.geometry().topLeft(), top->grab());
    }
    return picture;
}

void GrabAndQuit(QMainWindow& window, const QString& file) {
    QPixmap picture;
    if (qEnvironmentVariableIntValue("TERVAN_DEBUG_GRAB_DIALOG") != 0)
        if (QWidget* dialog = FrontDialog())
            picture = dialog->grab();
    if (QScreen* screen = window.screen();
        picture.isNull() && screen && QGuiApplication::platformName() != "offscreen")
        picture = screen->grabWindow(0);
    if (picture.isNull())
        picture = GrabWindows(window);
    if (!picture.save(file, "PNG"))
        std::fprintf(stderr, "tervan: cannot save %s\n", qPrintable(file));
    // Ends the boxes and dialogs that hold the program, and the main loop,
    // also the one that the start-up enters after a box.
    auto* quit = new QTimer(qApp);
    QObject::connect(quit, &QTimer::timeout, qApp, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                dialog->reject();
        QCoreApplication::quit();
    });
    quit->start(50);
}

void TriggerCommand(QMainWindow& window, int id) {
    for (QAction* title : window.menuBar()->actions())
        if (QMenu* popup = title->menu())
            for (QAction* item : popup->actions())
                if (!item->isSeparator() && CommandId(item) == id) {
                    item->trigger();
                    return;
                }
}

} // namespace

void ScheduleDebugGrab(QMainWindow& window) {
    const QString file = qEnvironmentVariable("TERVAN_DEBUG_GRAB");
    if (file.isEmpty())
        return;
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("TERVAN_DEBUG_GRAB_DELAY", &ok);
    if (!ok || delay < 0)
        delay = 1500;
    const int menu = qEnvironmentVariableIntValue("TERVAN_DEBUG_GRAB_MENU", &ok);
    const std::optional<int> menuPosition = ok && menu >= 0 ? std::optional(menu) : std::nullopt;
    const int id = qEnvironmentVariableIntValue("TERVAN_DEBUG_GRAB_COMMAND", &ok);
    const std::optional<int> command = ok ? std::optional(id) : std::nullopt;
    QTimer::singleShot(delay, &window, [&window, file, menuPosition, command] {
        if (qEnvironmentVariableIntValue("TERVAN_DEBUG_GRAB_MAXIMIZE") != 0)
            if (auto* area = window.findChild<QMdiArea*>())
                if (QMdiSubWindow* child = area->currentSubWindow())
                    child->showMaximized();
        // What is opened shows from the event loop; grab once it is up. The
        // timer runs before the command, so a command that opens a modal
        // dialog is grabbed from the dialog's own loop, with the dialog up.
        QTimer::singleShot(300, &window, [&window, file] { GrabAndQuit(window, file); });
        if (menuPosition)
            if (QAction* title = window.menuBar()->actions().value(*menuPosition))
                window.menuBar()->setActiveAction(title);
        if (command)
            TriggerCommand(window, *command);
    });
}

} // namespace tervan
