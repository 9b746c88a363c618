#pragma once

#include "model/AnalysisSettings.h"
#include "simulation/gui/AnalysisDialog.h"

class QLabel;
class QRadioButton;

namespace tervan {

// The AC analysis dialog (AC_ANALYSIS): the sweep type, the points and the
// frequency range of a private copy of the editor's record. OK with the
// analysis enabled checks the three numbers in order; the result is the copy.
class TACAnalysisDialog : public TAnalysisDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t DialogCode = 8;
    enum TControls : int {
        idLinear = 102,
        idOctave = 103,
        idDecade = 104,
        idPoints = 105,
        idPointsLabel = 106,
        idStart = 107,
        idStop = 108,
        idStartLabel = 109,
        idStopLabel = 110,
    };

    TACAnalysisDialog(QWidget* ownerWindow, TDialogOwner* owner, const TACAnalysis& record);

    const TACAnalysis& Record() const { return record_; }
    void Ok() override;

    // The label of the points field for a sweep type.
    static QString PointsLabel(std::int16_t sweepType);

private:
    void EnableChanged(bool enabled) override { record_.Enabled = enabled; }
    void SweepTypeClicked(std::int16_t type);

    TACAnalysis record_;
    QLabel* pointsLabel_;
    QLineEdit* points_;
    QLineEdit* start_;
    QLineEdit* stop_;
};

} // namespace tervan
