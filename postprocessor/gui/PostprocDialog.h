#pragma once

#include "shell/HeaderInfo.h"
#include "shell/gui/HintDialog.h"

#include <QPointer>

#include <string>

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;

namespace tervan {

class TDialogOwner;

// The "Postprocessor Settings" dialog (POSTPROC_SETTINGS): edits the header
// layout and options of one header file. OK writes the file and makes it the
// current postprocessor settings, which graph windows opened afterwards read
// by; open graph windows keep their data. The other-header controls are
// enabled only while the table is said to be printed in pages. The dialog
// works on its own copy and reports its end to its owner (bit 8).
class TPostprocDialog : public THintDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t kHint = 47;
    static constexpr std::uint16_t kDialogBit = 8;
    enum : int {
        idSkipFirstColumn = 300,
        idHeaderLayout = 301,
        idPrintInPages = 302,
        idSameHeader = 304,
        idOtherHeader = 305,
        idOtherHeaderText = 306,
        idOk = 1,
        idCancel = 2,
        idHelp = 998,
    };

    // Loads the header file (a name without a directory is in the program
    // directory); a file that cannot be read leaves what was read of it.
    TPostprocDialog(QWidget* parent, TDialogOwner* owner, std::string headerFile);

    const THeaderInfo& Info() const { return info_; }
    const std::string& HeaderFile() const { return headerFile_; }

    void Ok();
    void Cancel();

protected:
    void reject() override { Cancel(); }
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetUpControls();
    void EnablePages(bool on);
    void Finish();

    TDialogOwner* owner_;
    THeaderInfo info_;
    std::string headerFile_;
    bool finished_ = false;
    QCheckBox* skipFirstColumn_;
    QPlainTextEdit* headerLayout_;
    QCheckBox* printInPages_;
    QRadioButton* sameHeader_;
    QRadioButton* otherHeader_;
    QPlainTextEdit* otherHeaderText_;
};

} // namespace tervan
