#pragma once

#include "shell/gui/ModelessDialog.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tervan {

// The frame's Settings dialog (SETTINGS): the simulator, the postprocessor's
// header file, the rotation angle, the netlist and output extensions and the
// two switches. OK checks the fields in order, then updates Settings and
// writes every key into DODADUDO.INI in one atomic write that keeps the rest
// of the file as it was. Its end is reported to the frame with code 1.
class TSettingsDialog : public TModelessDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t DialogCode = 1;
    enum TControls : int {
        idSimulator = 101,
        idAngle = 102,
        idAutoFocus = 103,
        idAutoStartGraph = 104,
        idInputExt = 105,
        idOutputExt = 106,
        idHeader = 107,
        idEditHeader = 503,
    };

    TSettingsDialog(QWidget* ownerWindow, TDialogOwner* owner);

    void Ok() override;
    void Cancel() override;

    // The header files of the program directory, by name.
    static std::vector<std::string> HeaderFiles(const std::string& programDir);
    // The extension of a field as stored: without its leading "."; none when
    // it is not one to three letters A to Z.
    static std::optional<std::string> ValidExtension(std::string text);

private:
    void EditHeader();
    // Reads the header file named by POSTPROCESSOR/Headers into HeaderInfo.
    static void ReloadHeaderInfo();

    QLineEdit* simulator_;
    QComboBox* header_;
    QLineEdit* angle_;
    QLineEdit* inputExt_;
    QLineEdit* outputExt_;
    QCheckBox* autoFocus_;
    QCheckBox* autoStartGraph_;
};

// Registers the dialog as the frame's Settings dialog.
void RegisterSettingsDialog();

} // namespace tervan
