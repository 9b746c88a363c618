#pragma once

#include <QDialog>
#include <QPointer>

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QWidget;

namespace tervan {

// The modeless dialogs of one editor window: one bit per kind that is open
// (the bits of TEditorDialogBit). A second command for an open kind brings
// the open dialog forward through "TervanDlgFocus" instead of making another.
// A dialog that cannot be made leaves its bit clear, so the next command
// tries again. The dialogs still open when the window goes end with it,
// without a result.
class TDialogProtocol {
public:
    explicit TDialogProtocol(const QWidget& window) : window_(&window) {}
    ~TDialogProtocol() { EndAll(); }
    TDialogProtocol(const TDialogProtocol&) = delete;
    TDialogProtocol& operator=(const TDialogProtocol&) = delete;

    std::uint16_t Bits() const { return bits_; }
    bool IsOpen(std::uint16_t bit) const { return (bits_ & bit) != 0; }
    void Set(std::uint16_t bit) { bits_ |= bit; }
    void Clear(std::uint16_t bit) { bits_ &= static_cast<std::uint16_t>(~bit); }

    // When the bit is set: broadcasts "TervanDlgFocus" (bit, window) and
    // gives false. Otherwise makes the dialog, shows it modeless and sets the
    // bit; false when make gave none.
    bool Open(std::uint16_t bit, const std::function<QDialog*()>& make);

    // Ends every dialog of the window that is still open, without a result.
    void EndAll();

private:
    const QWidget* window_;
    std::uint16_t bits_ = 0;
    std::map<std::uint16_t, QPointer<QDialog>> dialogs_;
};

// A dialog result that arrived while the design could not take it (a
// conversion or a wire gesture running), applied when the design is free.
struct THeldResult {
    std::uint16_t Code = 0;
    std::any Result;
};

} // namespace tervan
