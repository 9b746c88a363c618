#pragma once

#include "editor/PrintSettings.h"
#include "shell/gui/ModelessDialog.h"

#include <cstdint>
#include <functional>

class QButtonGroup;
class QLineEdit;
class QRadioButton;

namespace tervan {

class TDialogOwner;

// The modeless print settings dialog ("Printer"): what to print (all or the
// selected objects) and how large (fit to the page, or a scale in percent),
// with a button for the printer set-up. It works on its own copy of the
// settings and reports them to its owner with DlgClosed (code 2; nothing
// after Cancel). Choosing the scale field chooses "S&cale". Help opens the
// dialog's page of the manual.
class TPrintSettingsDialog : public TModelessDialog {
    Q_OBJECT
public:
    enum TControls : int {
        idPicture = 100,  // the decorative picture button
        idPrinters = 100, // the printer list (a combo box; not filled)
        idAllObjects = 101,
        idSelectedObjects = 102,
        idFitToPage = 103,
        idScale = 104,
        idScaleField = 105,
        idOk = 1,
        idCancel = 2,
        idPrinterSetup = 501,
        idHelp = 998,
    };
    static constexpr std::uint16_t Code = 2;

    // The owner window is the dialog's parent and receives DlgClosed;
    // printerSetup runs the printer set-up of button 501.
    TPrintSettingsDialog(QWidget* ownerWindow, TDialogOwner* owner, TPrintSettings settings,
                         std::function<void()> printerSetup);

    // OK: checks and stores the settings, reports them and closes; with a
    // scale that is not a whole number of at least 1 a box says so, the field
    // takes the focus and the dialog stays open.
    void Ok() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TPrintSettings settings_;
    std::function<void()> printerSetup_;
    QRadioButton* all_ = nullptr;
    QRadioButton* selected_ = nullptr;
    QRadioButton* fit_ = nullptr;
    QRadioButton* scale_ = nullptr;
    QLineEdit* scaleField_ = nullptr;
};

} // namespace tervan
