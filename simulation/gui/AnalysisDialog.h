#pragma once

#include "shell/gui/ModelessDialog.h"

#include <string>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace tervan {

// What the three analysis dialogs share: the "&Enable" box (101), which
// enables or disables the dialog's other fields and sets the copy's Enabled,
// and the reading of a number field into the private copy of the record.
class TAnalysisDialog : public TModelessDialog {
    Q_OBJECT
public:
    static constexpr int idEnable = 101;

    TAnalysisDialog(QWidget* ownerWindow, TDialogOwner* owner, std::uint16_t code,
                    std::string resourceName, std::uint16_t hint, const QString& caption);

protected:
    // Adds "label field" as the next row of the grid; the label is the
    // field's buddy, so its accelerator and its text reach the field.
    QLineEdit* AddNumberRow(const QString& label, int labelId, int editId, const std::string& text);
    // The box and the fields it enables; finishes the layout.
    void FinishLayout(bool enabled, int helpContext);
    void SetFieldsEnabled(bool enabled);
    // Called when the box is clicked with its new state.
    virtual void EnableChanged(bool enabled) = 0;

    // Stores the field's text (at most the field length) into the copy and
    // checks it as a number: normalised and without spaces when it passes.
    // An empty text passes only when the field is optional. False after the
    // field's error box.
    bool ReadNumber(QLineEdit* edit, std::string& field, const std::string& message,
                    bool optional = false);

    QCheckBox* enable_;
    QGridLayout* grid_;
    std::vector<QWidget*> dependents_; // enabled only while the box is checked
};

} // namespace tervan
