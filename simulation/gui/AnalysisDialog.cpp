/*
 * Holds the common frame of the analysis dialogs: an enable box, a grid of fields and the check of
 * a number field. A derived constructor adds its widgets to grid_ and dependents_ and then calls
 * FinishLayout, which places the grid and applies the initial state. Later clicks on the box go
 * both to the fields and, through EnableChanged, to the derived dialog's record.
 */
#include "simulation/gui/AnalysisDialog.h"

#include "model/AnalysisSettings.h"
#include "shell/DivuzNumber.h"
#include "shell/gui/ControlId.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tervan {

TAnalysisDialog::TAnalysisDialog(QWidget* ownerWindow, TDialogOwner* owner, std::uint16_t code,
                                 std::string resourceName, std::uint16_t hint,
                                 const QString& caption)
    : TModelessDialog(ownerWindow, owner, code, std::move(resourceName), hint) {
    setWindowTitle(caption);
    enable_ = new QCheckBox("&Enable", this);
    SetControlId(enable_, idEnable);
    grid_ = new QGridLayout;
    // The clicked signal comes from the user and not from setChecked, so the initial state set in
    // FinishLayout does not reach EnableChanged.
    connect(enable_, &QCheckBox::clicked, this, [this](bool checked) {
        SetFieldsEnabled(checked);
        EnableChanged(checked);
    });
}

QLineEdit* TAnalysisDialog::AddNumberRow(const QString& label, int labelId, int editId,
                                         const std::string& text) {
    QLineEdit* edit = MakeEdit(editId, static_cast<int>(TAnalysisSettings::MaxFieldLength));
    edit->setText(QString::fromStdString(text));
    QLabel* l = MakeLabel(label, edit, labelId);
    // An empty QGridLayout already reports one row, so the first number row lands in row 1 and
    // leaves row 0 to the derived dialog.
    const int row = grid_->rowCount();
    grid_->addWidget(l, row, 0);
    grid_->addWidget(edit, row, 1);
    dependents_.push_back(l);
    dependents_.push_back(edit);
    return edit;
}

void TAnalysisDialog::FinishLayout(bool enabled, int helpContext) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(enable_);
    layout->addLayout(grid_);
    layout->addSpacing(8);
    layout->addWidget(MakeButtonRow(helpContext));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    enable_->setChecked(enabled);
    SetFieldsEnabled(enabled);
}

void TAnalysisDialog::SetFieldsEnabled(bool enabled) {
    for (QWidget* w : dependents_)
        w->setEnabled(enabled);
}

bool TAnalysisDialog::ReadNumber(QLineEdit* edit, std::string& field, const std::string& message,
                                 bool optional) {
    // The field is overwritten even when the check fails, so a rejected text is still in the
    // record while the dialog stays open.
    field = edit->text().toStdString(); // the edit holds at most MaxFieldLength characters
    std::string checked = field;
    const bool ok = IsDivuzNumber(checked) && (optional || !checked.empty());
    field = ok ? DivuzNumberStoredForm(checked) : checked;
    if (!ok)
        FieldError(edit, message);
    return ok;
}

} // namespace tervan
