#pragma once

#include <cstdint>

namespace tervan {

// Menu kinds of SelectMenu: the frame's menus for no child, an editor, a
// graph and a text window; 5 selects none.
enum TMenuKind : int { mkNoChild = 1, mkEditor = 2, mkGraph = 3, mkText = 4, mkNone = 5 };

// What the frame needs of its MDI children (editor, graph and text windows).
// A child is a QWidget that also derives from this class; the frame puts it in
// a sub-window, forwards to it the commands it does not handle itself, and
// tells it when it gains and loses the focus.
class TChildWindow {
public:
    virtual ~TChildWindow() = default;

    virtual TMenuKind MenuKind() const = 0;
    // A menu or accelerator command that the frame does not handle itself.
    virtual void Command(std::uint16_t /*id*/) {}
    // A command of the component menu (201 ... 299).
    virtual void PlaceKomp(std::uint16_t /*id*/) {}
    // Asked before the window closes; false keeps it open.
    virtual bool CanClose() { return true; }
    virtual void GainFocus() {}
    virtual void LoseFocus() {}

    // For the child's close handling: true when the frame has already asked
    // CanClose for this close (Exit, Close all), so it must not ask again.
    bool CloseConfirmed() const { return closeConfirmed_; }
    void SetCloseConfirmed(bool confirmed) { closeConfirmed_ = confirmed; }
    // What a child's close event should answer.
    bool QueryClose() { return closeConfirmed_ || CanClose(); }

private:
    bool closeConfirmed_ = false;
};

} // namespace tervan
