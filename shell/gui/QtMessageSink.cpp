/*
 * Shows the message service's boxes with QMessageBox and passes its beep to Qt. Show translates
 * icon, text and buttons one way, runs the box until it closes and turns the pressed button back
 * into a MsgResult. The button set goes into that last step as well, because a box closed without
 * a button still needs an answer.
 */
#include "shell/gui/QtMessageSink.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

namespace tervan {

QString MessageBoxText(const std::string& text) {
    QString t = QString::fromStdString(text);
    // Pairs go first: if each "\r" were replaced before them, "a\r\nb" would become "a\n\nb", with
    // a blank line too many.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Stop:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQtButtons(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

MsgResult FromQtButton(int button, MsgButtons buttons) {
    switch (button) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Ok:
        return MsgResult::Ok;
    default:
        break;
    }
    switch (buttons) {
    case MsgButtons::YesNoCancel:
        return MsgResult::Cancel;
    case MsgButtons::YesNo:
        return MsgResult::No;
    case MsgButtons::Ok:
        break;
    }
    return MsgResult::Ok;
}

MsgResult QtMessageSink::Show(const std::string& title, const std::string& text, MsgIcon icon,
                              MsgButtons buttons) {
    QMessageBox box(ToQtIcon(icon), QString::fromStdString(title), MessageBoxText(text),
                    ToQtButtons(buttons), QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    // Escape and the close box count as No here, as this set has no Cancel button.
    if (buttons == MsgButtons::YesNo)
        box.setEscapeButton(QMessageBox::No);
    // Override cursors form a stack: the arrow is pushed over the present one and popped after the
    // box. The answer is kept in a variable so that push and pop stay paired, whatever happens to
    // the cursor while the box is open.
    bool waitCursor = QGuiApplication::overrideCursor() != nullptr;
    if (waitCursor)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    int pressed = box.exec();
    if (waitCursor)
        QGuiApplication::restoreOverrideCursor();
    return FromQtButton(pressed, buttons);
}

void QtBeepSink::Beep() {
    QApplication::beep();
}

} // namespace tervan
