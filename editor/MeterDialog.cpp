/*
 * Shows a meter's name and display setting and hands the edited values on as a result. The
 * constructor fills the controls from the meter and flags it as having an open dialog. Ok checks
 * the name and passes a TPropertiesResult to Finish without writing to the meter itself. Ending
 * lets go of the meter, after which Ok does nothing.
 */
#include "editor/MeterDialog.h"

#include "model/Meter.h"
#include "shell/gui/ControlId.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tervan {

TMeterDialog::TMeterDialog(QWidget* ownerWindow, TDialogOwner* owner, TMeter& meter)
    : TModelessDialog(ownerWindow, owner, DialogCode, "METER_INFO", 43, &meter), meter_(&meter),
      ammeter_(meter.MeterMode >= 6) {
    meter_->Flags |= ofDialogOpen;
    setWindowTitle(ammeter_ ? "A-Meter" : "V-Meter");

    auto* main = new QGroupBox("Main", this);
    auto* grid = new QGridLayout(main);
    name_ = MakeEdit(idName, 0, true);
    name_->setText(QString::fromStdString(meter.Name.value_or("")));
    grid->addWidget(MakeLabel("&Name :", name_), 0, 0);
    grid->addWidget(name_, 0, 1);
    const char* texts[] = {"&Voltage",   "&Real part", "&Imaginary part",
                           "&Magnitude", "&Phase",     "&Decibels"};
    for (int i = 0; i < 6; ++i) {
        auto* radio = new QRadioButton(i == 0 && ammeter_ ? "&Current" : texts[i], this);
        SetControlId(radio, idFirstSetting + i);
        grid->addWidget(radio, 1 + i, 0, 1, 2);
        settings_.push_back(radio);
    }
    // The remainder finds the button for both kinds: mode 8 of an ammeter checks button 2, the
    // imaginary part.
    settings_[static_cast<std::size_t>(meter.MeterMode % 6)]->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(main);
    layout->addWidget(MakeButtonRow(0));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    name_->setFocus();
}

void TMeterDialog::Ending(bool abandoned) {
    // An abandoned dialog does not touch the meter's flags and just drops the pointer.
    if (!abandoned && meter_)
        meter_->Flags &= static_cast<std::uint16_t>(~ofDialogOpen);
    meter_ = nullptr;
}

void TMeterDialog::Ok() {
    if (!meter_)
        return;
    const QString name = name_->text();
    // An empty name or one with a small 'v' is refused too, for both kinds of meter, and Finish is
    // not reached.
    if (!name.startsWith('V')) {
        FieldError(name_, "Name must start with a 'V'.");
        return;
    }
    int setting = 0;
    for (std::size_t i = 0; i < settings_.size(); ++i)
        if (settings_[i]->isChecked()) {
            setting = static_cast<int>(i);
            break;
        }
    TPropertiesResult result;
    result.Object = meter_;
    result.Name = name.left(MaxName).toStdString();
    // The reverse of the constructor's remainder: button 2 gives 2 for a voltmeter and 8 for an
    // ammeter.
    result.MeterMode = static_cast<std::uint8_t>(setting + (ammeter_ ? 6 : 0));
    Finish(result);
}

} // namespace tervan
