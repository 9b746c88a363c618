#pragma once

#include "model/AnalysisSettings.h"
#include "simulation/gui/AnalysisDialog.h"

namespace tervan {

// The transient analysis dialog (TRAN_ANALYSIS) on a private copy of the
// editor's record: print step and stop time (required), the time before
// which nothing is printed and the step ceiling (both may stay empty).
class TTranAnalysisDialog : public TAnalysisDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t DialogCode = 64;
    enum TControls : int {
        idPrintStepLabel = 102,
        idPrintStep = 103,
        idStopTimeLabel = 104,
        idStopTime = 105,
        idNoPrintLabel = 106,
        idNoPrint = 107,
        idCeilingLabel = 108,
        idCeiling = 109,
    };

    TTranAnalysisDialog(QWidget* ownerWindow, TDialogOwner* owner, const TTranAnalysis& record);

    const TTranAnalysis& Record() const { return record_; }
    void Ok() override;

private:
    void EnableChanged(bool enabled) override { record_.Enabled = enabled; }

    TTranAnalysis record_;
    QLineEdit* printStep_;
    QLineEdit* stopTime_;
    QLineEdit* noPrint_;
    QLineEdit* ceiling_;
};

} // namespace tervan
