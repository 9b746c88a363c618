#include "editor/DialogProtocol.h"

#include "shell/gui/MessageBus.h"

namespace tervan {

bool TDialogProtocol::Open(std::uint16_t bit, const std::function<QDialog*()>& make) {
    if (IsOpen(bit)) {
        TMessageBus::Instance().BroadcastDlgFocus(bit, window_);
        return false;
    }
    QDialog* dialog = make ? make() : nullptr;
    if (!dialog)
        return false;
    dialogs_[bit] = dialog;
    Set(bit);
    dialog->show();
    return true;
}

void TDialogProtocol::EndAll() {
    // Taken first: a dialog that reports while it goes finds no list to change.
    auto dialogs = std::move(dialogs_);
    dialogs_.clear();
    for (auto& [bit, dialog] : dialogs)
        delete dialog.data();
}

} // namespace tervan
