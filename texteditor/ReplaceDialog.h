#pragma once

#include "shell/gui/HintDialog.h"

#include <QPointer>

class QCheckBox;
class QLineEdit;

namespace tervan {

class TTextWindow;

// The modeless Replace dialog (REPLACE_TEXT) of a text window. OK writes the
// window's search record from the fields and closes; the window then runs
// the replace. Fields start empty every time it opens.
class TReplaceDialog : public THintDialog {
    Q_OBJECT
public:
    enum TControls : int {
        idSearchFor = 101,
        idReplaceWith = 102,
        idCaseSensitive = 103,
        idAll = 104,
        idPrompt = 105,
        idOk = 1,
        idCancel = 2,
        idHelp = 998,
    };

    explicit TReplaceDialog(TTextWindow* window);

    void Ok();
    void Cancel();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Finish();

    QPointer<TTextWindow> window_;
    QLineEdit* searchFor_;
    QLineEdit* replaceWith_;
    QCheckBox* caseSensitive_;
    QCheckBox* all_;
    QCheckBox* prompt_;
    bool finished_ = false;
};

} // namespace tervan
