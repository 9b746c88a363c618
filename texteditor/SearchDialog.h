#pragma once

#include "shell/gui/HintDialog.h"

#include <QPointer>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tervan {

class TTextWindow;

// The modeless Search dialog (SEARCH_TEXT) of a text window. Each click on
// Search writes the window's search record from the fields and finds the
// next occurrence; the dialog stays open until Cancel, so repeated clicks
// walk through the text. Fields start empty every time it opens.
class TSearchDialog : public THintDialog {
    Q_OBJECT
public:
    enum TControls : int {
        idText = 101,
        idMatchCase = 102,
        idSearch = 500,
        idCancel = 2,
        idHelp = 998,
    };
    static constexpr std::uint16_t SearchButtonHint = 44;

    explicit TSearchDialog(TTextWindow* window);

    void Search();
    void Cancel();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<TTextWindow> window_;
    QLineEdit* text_;
    QCheckBox* matchCase_;
    QPushButton* search_;
    bool finished_ = false;
};

} // namespace tervan
