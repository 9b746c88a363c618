/*
 * Shows a modeless form for one placed subcircuit and turns its OK into a TPropertiesResult. The
 * constructor marks the subcircuit with ofDialogOpen, Ok checks the name and hands it to Finish
 * without writing to the subcircuit, and Ending takes the mark off and drops the pointer. Once
 * that has happened, Ok does nothing.
 */
#include "editor/SubcircuitPropertiesDialog.h"

#include "model/Subcircuit.h"
#include "shell/gui/ControlId.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tervan {

TSubcircuitPropertiesDialog::TSubcircuitPropertiesDialog(QWidget* ownerWindow, TDialogOwner* owner,
                                                         TSubcircuit& subcircuit)
    : TModelessDialog(ownerWindow, owner, DialogCode, "SUBCKTPROPERTIES", 30, &subcircuit),
      subcircuit_(&subcircuit) {
    subcircuit_->Flags |= ofDialogOpen;
    setWindowTitle("Properties");

    auto* info = new QGroupBox("Component information", this);
    auto* infoGrid = new QGridLayout(info);
    infoGrid->addWidget(new QLabel("Type :", info), 0, 0);
    infoGrid->addWidget(new QLabel("Subcircuit", info), 0, 1);
    infoGrid->addWidget(new QLabel("Nodes :", info), 1, 0);
    auto* nodes = new QLabel("Hier de nodes", info);
    SetControlId(nodes, idNodes);
    infoGrid->addWidget(nodes, 1, 1);

    auto* params = new QGroupBox("Parameters", this);
    auto* paramGrid = new QGridLayout(params);
    // An empty Values list and an unset first value both give an empty label.
    const std::string circuit =
        subcircuit.Values.empty() ? std::string() : subcircuit.Values[0].value_or("");
    auto* circuitText = new QLabel(QString::fromStdString(circuit), params);
    // Without this, QLabel guesses the format and could render a circuit name containing tags as
    // rich text.
    circuitText->setTextFormat(Qt::PlainText);
    SetControlId(circuitText, idCircuit);
    paramGrid->addWidget(new QLabel("Circuit :", params), 0, 0);
    paramGrid->addWidget(circuitText, 0, 1);
    name_ = MakeEdit(idName, 0, true);
    name_->setText(QString::fromStdString(subcircuit.Name.value_or("")));
    paramGrid->addWidget(MakeLabel("&Name :", name_), 1, 0);
    paramGrid->addWidget(name_, 1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(params);
    layout->addWidget(MakeButtonRow(0));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    name_->setFocus();
}

void TSubcircuitPropertiesDialog::Ending(bool abandoned) {
    // An abandoned dialog leaves the object untouched, flag included. The cast is there because ~
    // promotes the flag to int.
    if (!abandoned && subcircuit_)
        subcircuit_->Flags &= static_cast<std::uint16_t>(~ofDialogOpen);
    subcircuit_ = nullptr;
}

void TSubcircuitPropertiesDialog::Ok() {
    if (!subcircuit_)
        return;
    const QString name = name_->text();
    // Upper-casing lets "x1" pass as well as "X1"; the name keeps the case typed. An empty name is
    // refused here, before the length test.
    if (!name.toUpper().startsWith('X')) {
        FieldError(name_, "Invalid first character of 'Name' field.");
        return;
    }
    if (name.size() <= 1) {
        FieldError(name_, "The 'Name' field must be longer than one character.");
        return;
    }
    TPropertiesResult result;
    result.Object = subcircuit_;
    // The cut counts UTF-16 units before conversion, so a non-ASCII name can exceed 99 bytes.
    result.Name = name.left(MaxName).toStdString();
    Finish(result);
}

} // namespace tervan
