#pragma once

#include "shell/gui/HintDialog.h"

#include <any>
#include <cstdint>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tervan {

class TDialogOwner;

// A modeless dialog that reports its end to its owner: once, with its bit and
// its result (an empty std::any when cancelled), through DlgClosed. It comes
// to the front on "TervanDlgFocus" with its bit and its owner, or with its bit
// and its object for the properties dialogs, and a dialog showing an object
// ends without a result on "CloseDivuzDlg" for that object. A window that is
// destroyed ends its dialogs with EndDialogsOf first, so no dialog reports to
// a window that is gone. Escape and the close box act as Cancel.
class TModelessDialog : public THintDialog {
    Q_OBJECT
public:
    // The owner window is the parent; owner receives DlgClosed. object, when
    // given, is what the dialog shows (one dialog per object).
    TModelessDialog(QWidget* ownerWindow, TDialogOwner* owner, std::uint16_t code,
                    std::string resourceName, std::uint16_t hint, const void* object = nullptr);

    std::uint16_t Code() const { return code_; }
    const void* Object() const { return object_; }
    bool Finished() const { return finished_; }

    // Reports the result to the owner and closes. Does nothing once finished.
    void Finish(std::any result);
    // Ends without a result and without touching the owner or the object
    // again: the object or the window is being destroyed.
    void Abandon();

    // OK and Cancel; Ok runs the dialog's checks first.
    virtual void Ok() = 0;
    virtual void Cancel() { Finish({}); }

    // Brings the dialog to the front and gives it the focus.
    void TakeFocus();

protected:
    // Called once when the dialog ends, before it is deleted; abandoned tells
    // whether the object may no longer be touched.
    virtual void Ending(bool /*abandoned*/) {}

    void reject() override;
    void accept() override;
    void closeEvent(QCloseEvent* event) override;

    // Helpers for building the controls with their ids.
    QLineEdit* MakeEdit(int id, int maxLength = 0, bool upperCase = false);
    QLabel* MakeLabel(const QString& text, QWidget* buddy = nullptr, int id = -1);
    // The OK (default), Cancel and Help buttons on parent, connected to Ok,
    // Cancel and help at the context (0: the dialog's own page by its resource
    // name).
    struct TButtons {
        QPushButton* Ok;
        QPushButton* Cancel;
        QPushButton* Help;
    };
    TButtons MakeButtons(QWidget* parent, int helpContext);
    // The same buttons in a centred row.
    QWidget* MakeButtonRow(int helpContext);

    // The failure of a field check: the box titled "Error", then the field's
    // whole text selected and the focus on it.
    static void FieldError(QWidget* field, const std::string& message);

private:
    TDialogOwner* owner_;
    std::uint16_t code_;
    const void* object_;
    bool finished_ = false;
};

// Ends the open modeless dialogs of a window without results.
void EndDialogsOf(QWidget* window);

// An edit that turns what is typed into upper case, as the dialogs' name
// fields do; text set by the program keeps its case.
void MakeUpperCase(QLineEdit* edit);

} // namespace tervan
