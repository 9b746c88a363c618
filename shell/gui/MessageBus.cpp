#include "shell/gui/MessageBus.h"

#include <QWidget>

namespace tervan {

TMessageBus& TMessageBus::Instance() {
    static TMessageBus bus;
    return bus;
}

void FollowDlgFocus(QWidget& dialog, std::uint16_t bit, const QWidget* ownerWindow) {
    QObject::connect(&TMessageBus::Instance(), &TMessageBus::DlgFocus, &dialog,
                     [&dialog, bit, ownerWindow](std::uint16_t asked, const void* owner) {
                         if (asked != bit || owner != ownerWindow)
                             return;
                         dialog.show();
                         dialog.raise();
                         dialog.activateWindow();
                     });
}

void FollowCloseDivuzDlg(QObject& dialog, const void* object, std::function<void()> end) {
    QObject::connect(&TMessageBus::Instance(), &TMessageBus::CloseDivuzDlg, &dialog,
                     [object, end = std::move(end)](const void* closing) {
                         if (closing == object)
                             end();
                     });
}

void RegisterMessages() {
    TMessageBus::Instance();
}

} // namespace tervan
