#pragma once

#include "shell/gui/HintDialog.h"

#include <string>

class QComboBox;

namespace tervan {

class TEditorWindow;

// The modal choice of the subcircuit to place ("SUBCKTTYPE"): a sorted
// drop-down list (control 101) of the top-level subcircuits of the global
// subcircuit file. Cancel reports "DlgClosed" with bit 256 and no result to
// the editor window; a "TervanDlgFocus" for bit 256 and that window brings
// it to the front.
class TSubcircuitTypeDialog : public THintDialog {
    Q_OBJECT
public:
    static constexpr int idList = 101;
    static constexpr std::uint16_t DialogBit = 256;

    explicit TSubcircuitTypeDialog(TEditorWindow& owner);

    // False when the file holds no subcircuit (the dialog is not to be run).
    bool HasEntries() const;
    // The chosen name after OK; empty after Cancel.
    const std::string& Chosen() const { return chosen_; }

    void accept() override;
    void reject() override;

private:
    TEditorWindow& owner_;
    QComboBox* list_ = nullptr;
    std::string chosen_;
};

// Runs the dialog over the window: the chosen name, or empty when there is
// none ("No subcircuits found in file") or the user cancelled.
std::string RunSubcircuitTypeDialog(TEditorWindow& owner);

} // namespace tervan
