#pragma once

#include "editor/PropertiesResult.h"
#include "shell/gui/ModelessDialog.h"

class QLineEdit;

namespace tervan {

class TSubcircuit;

// The properties dialog of a placed subcircuit (SUBCKTPROPERTIES): the
// subcircuit it stands for (200) and its name (201), which must stay an "X"
// element. OK gives a TPropertiesResult.
class TSubcircuitPropertiesDialog : public TModelessDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t DialogCode = 32;
    static constexpr int idCircuit = 200;
    static constexpr int idName = 201;
    static constexpr int idNodes = 202;
    static constexpr int MaxName = 99;

    TSubcircuitPropertiesDialog(QWidget* ownerWindow, TDialogOwner* owner, TSubcircuit& subcircuit);

    void Ok() override;

protected:
    void Ending(bool abandoned) override;

private:
    TSubcircuit* subcircuit_;
    QLineEdit* name_;
};

} // namespace tervan
