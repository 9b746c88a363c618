#pragma once

#include <any>
#include <cstdint>

namespace tervan {

// A window that opens modeless dialogs. A dialog reports its end with
// DlgClosed: its bit (code) and its result, an empty std::any when cancelled.
// The owner keeps one bit per open dialog and clears it here.
class TDialogOwner {
public:
    virtual ~TDialogOwner() = default;
    virtual void DlgClosed(std::uint16_t code, const std::any& result) = 0;
};

} // namespace tervan
