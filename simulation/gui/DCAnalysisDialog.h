#pragma once

#include "model/AnalysisSettings.h"
#include "simulation/gui/AnalysisDialog.h"

#include <vector>

class QComboBox;

namespace tervan {

class TComponent;
class TDesign;

// The DC analysis dialog (DC_ANALYSIS) on a private copy of the editor's
// record: the swept source, chosen among the design's voltage sources
// (components whose definition text begins with "V"), and the voltage range.
// A source destroyed while the dialog is open leaves its list.
class TDCAnalysisDialog : public TAnalysisDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t DialogCode = 128;
    enum TControls : int {
        idSourceLabel = 102,
        idSource = 103,
        idStartLabel = 104,
        idStart = 105,
        idStopLabel = 106,
        idStop = 107,
        idStepLabel = 108,
        idStep = 109,
    };

    TDCAnalysisDialog(QWidget* ownerWindow, TDialogOwner* owner, TDesign& design,
                      const TDCAnalysis& record);
    ~TDCAnalysisDialog() override;

    const TDCAnalysis& Record() const { return record_; }
    void Ok() override;

    // The design's voltage sources in Objects order.
    static std::vector<TComponent*> VoltageSources(const TDesign& design);

protected:
    void Ending(bool abandoned) override;

private:
    void EnableChanged(bool enabled) override { record_.Enabled = enabled; }
    void SourceDestroyed(const TComponent* component);
    void StopListening();

    TDesign* design_;
    int listener_ = 0;
    TDCAnalysis record_;
    std::vector<TComponent*> sources_; // the entries of the list, in order
    QComboBox* sourceList_;
    QLineEdit* start_;
    QLineEdit* stop_;
    QLineEdit* step_;
};

} // namespace tervan
