#pragma once

#include "editor/PropertiesResult.h"
#include "shell/gui/ModelessDialog.h"

class QLineEdit;
class QRadioButton;

namespace tervan {

class TMeter;

// The meter dialog (METER_INFO) of a V-Meter or an A-Meter: its name and
// what it shows. The buttons 102 ... 107 stand for the settings 0 ... 5 of a
// V-Meter and 6 ... 11 of an A-Meter. OK gives a TPropertiesResult.
class TMeterDialog : public TModelessDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t DialogCode = 32;
    static constexpr int idName = 101;
    static constexpr int idFirstSetting = 102;
    static constexpr int MaxName = 49;

    TMeterDialog(QWidget* ownerWindow, TDialogOwner* owner, TMeter& meter);

    void Ok() override;

protected:
    void Ending(bool abandoned) override;

private:
    TMeter* meter_;
    bool ammeter_;
    QLineEdit* name_;
    std::vector<QRadioButton*> settings_;
};

} // namespace tervan
