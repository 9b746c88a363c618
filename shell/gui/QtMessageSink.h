#pragma once

#include "platform/Beep.h"
#include "platform/MessageService.h"

#include <QMessageBox>
#include <QString>

namespace tervan {

// The program's message boxes: one application-modal QMessageBox per box.
// While a wait cursor is up (start-up), the box shows the arrow.
class QtMessageSink : public MessageSink {
public:
    MsgResult Show(const std::string& title, const std::string& text, MsgIcon icon,
                   MsgButtons buttons) override;
};

// The desktop's beep.
class QtBeepSink : public BeepSink {
public:
    void Beep() override;
};

// The mapping between the message service and QMessageBox.
QString MessageBoxText(const std::string& text); // each "\r" (or "\r\n") a line break
QMessageBox::Icon ToQtIcon(MsgIcon icon);
QMessageBox::StandardButtons ToQtButtons(MsgButtons buttons);
// The result for the button pressed; a box closed without one gives Cancel
// when it has a Cancel button, else No or OK.
MsgResult FromQtButton(int button, MsgButtons buttons);

} // namespace tervan
