#pragma once

#include <QObject>

#include <cstdint>

namespace tervan {

// The program's broadcast messages. "TervanDlgFocus" asks an open modeless
// dialog to come to the front: every dialog listens and the one whose bit and
// owner match takes the focus. "CloseDivuzDlg" asks the properties dialog
// showing an object to end because the object is being destroyed. Receivers
// compare the pointers only; they are never dereferenced through the bus.
// The other registered messages ("PlaceKomp", "DlgClosed", "TervanClient?",
// "MakeNewWin") are direct calls or socket requests on this platform.
class TMessageBus : public QObject {
    Q_OBJECT
public:
    // The one bus of the program, made on first use.
    static TMessageBus& Instance();

    void BroadcastDlgFocus(std::uint16_t bit, const void* owner) { emit DlgFocus(bit, owner); }
    void BroadcastCloseDivuzDlg(const void* object) { emit CloseDivuzDlg(object); }

signals:
    void DlgFocus(std::uint16_t bit, const void* owner);
    void CloseDivuzDlg(const void* object);

private:
    TMessageBus() = default;
};

// The registered message names, in the order the program registers them.
inline constexpr const char* kRegisteredMessages[] = {
    "PlaceKomp", "PaintNext", "DlgClosed", "TervanClient?", "TervanDlgFocus", "CloseDivuzDlg"};

// Start-up step: registers the messages, i.e. makes the bus.
void RegisterMessages();

} // namespace tervan
