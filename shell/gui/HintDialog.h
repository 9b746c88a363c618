#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

namespace tervan {

// The base of every dialog of the program. It reports to the hint bar: its own
// hint while the mouse moves over the dialog, and the hints of the OK (1),
// Cancel (2) and Help (998) buttons when the mouse enters them. Its resource
// name identifies the kind of dialog; controls carry their ids (ControlId.h).
// F1 opens the dialog's page of the manual.
class THintDialog : public QDialog {
    Q_OBJECT
public:
    THintDialog(QWidget* owner, std::string resourceName, std::uint16_t hint);

    const std::string& ResourceName() const { return resourceName_; }
    std::uint16_t Hint() const { return hint_; }

    // The hint a control gives when the mouse enters it, or 0 for none: the
    // OK, Cancel and Help buttons of every dialog, and the Search button (500)
    // of the search dialog.
    std::uint16_t ControlHint(int controlId) const;

    // Opens the help file at this dialog's page (its resource name's
    // context); F1 over the dialog calls it.
    void ShowHelp();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

    // Shows a hint in the frame's hint bar, if there is one.
    static void ShowHint(std::uint16_t n);

private:
    void WatchControls();

    std::string resourceName_;
    std::uint16_t hint_;
};

} // namespace tervan
