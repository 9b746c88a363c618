/*
 * Lets the user pick a voltage source and a voltage range for a DC sweep, working on a private
 * record. The list box and sources_ are parallel: entry i of one belongs to entry i of the other,
 * and Ok turns the list index back into a component pointer. Since components can be destroyed
 * while this modeless dialog is open, a listener on the design removes them from both. The
 * listener has to go before the dialog does, so both Ending and the destructor drop it.
 */
#include "simulation/gui/DCAnalysisDialog.h"

#include "library/ComponentDef.h"
#include "model/Component.h"
#include "model/Design.h"
#include "platform/MessageService.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/Help.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <algorithm>

namespace tervan {

std::vector<TComponent*> TDCAnalysisDialog::VoltageSources(const TDesign& design) {
    std::vector<TComponent*> sources;
    // Null entries are skipped, and so are components without a definition or a definition text.
    // The test for 'V' is case-sensitive, so a text beginning with "v" does not count.
    for (TSchematicObject* object : design.Objects) {
        if (!object || object->Kind() != okComponent)
            continue;
        auto* component = static_cast<TComponent*>(object);
        const TComponentDef* def = component->Definition;
        if (def && def->Parameters.DefText && def->Parameters.DefText->starts_with('V'))
            sources.push_back(component);
    }
    return sources;
}

TDCAnalysisDialog::TDCAnalysisDialog(QWidget* ownerWindow, TDialogOwner* owner, TDesign& design,
                                     const TDCAnalysis& record)
    : TAnalysisDialog(ownerWindow, owner, DialogCode, "DC_ANALYSIS", 42, "DC Analysis"),
      design_(&design), record_(record), sources_(VoltageSources(design)) {
    sourceList_ = new QComboBox(this);
    SetControlId(sourceList_, idSource);
    QLabel* sourceLabel = MakeLabel("Source &name", sourceList_, idSourceLabel);
    grid_->addWidget(sourceLabel, 0, 0);
    grid_->addWidget(sourceList_, 0, 1);
    dependents_.push_back(sourceLabel);
    dependents_.push_back(sourceList_);
    for (const TComponent* source : sources_)
        sourceList_->addItem(QString::fromStdString(source->Name.value_or("")));
    // With three sources and the record's source last, the index is 2. A source that is not found
    // selects entry 0, and an empty list selects nothing (-1). The record's Source is left alone
    // until Ok.
    const auto chosen = std::find(sources_.begin(), sources_.end(), record_.Source);
    sourceList_->setCurrentIndex(sources_.empty() ? -1
                                 : chosen == sources_.end()
                                     ? 0
                                     : static_cast<int>(chosen - sources_.begin()));

    start_ = AddNumberRow("&Start voltage", idStartLabel, idStart, record_.StartVoltage);
    stop_ = AddNumberRow("S&top voltage", idStopLabel, idStop, record_.StopVoltage);
    step_ = AddNumberRow("Ste&p", idStepLabel, idStep, record_.Step);
    FinishLayout(record_.Enabled, hcDCAnalysis);

    // The callback captures this, so it must not outlive the dialog.
    listener_ = design_->AddDestroyListener([this](TSchematicObject& object) {
        if (IsComponentKind(object.Kind()))
            SourceDestroyed(static_cast<TComponent*>(&object));
    });
}

TDCAnalysisDialog::~TDCAnalysisDialog() {
    StopListening();
}

void TDCAnalysisDialog::Ending(bool) {
    StopListening();
}

// May be called more than once: a listener_ of 0 means that nothing is registered, so a second
// call does nothing.
void TDCAnalysisDialog::StopListening() {
    if (listener_ != 0)
        design_->RemoveDestroyListener(listener_);
    listener_ = 0;
}

// The pointer is just compared here, never followed. The record's Source is cleared first, as it
// may point to a component that is not in the list.
void TDCAnalysisDialog::SourceDestroyed(const TComponent* component) {
    if (record_.Source == component)
        record_.Source = nullptr;
    const auto it = std::find(sources_.begin(), sources_.end(), component);
    if (it == sources_.end())
        return;
    // The list entry goes first, because its index is computed from the iterator that erase
    // invalidates.
    sourceList_->removeItem(static_cast<int>(it - sources_.begin()));
    sources_.erase(it);
}

// A disabled analysis finishes without reading any field. An enabled one without sources is
// reported, switched off and finished as well, so the caller gets a disabled record.
void TDCAnalysisDialog::Ok() {
    if (!record_.Enabled) {
        Finish(record_);
        return;
    }
    if (sources_.empty()) {
        ShowMessage("Error",
                    "You must have at least one source in your design to preform a DC analysis.",
                    MsgIcon::Information, MsgButtons::Ok);
        record_.Enabled = false;
        Finish(record_);
        return;
    }
    // An index of -1, for no selection, becomes 0, which is valid because the empty list was dealt
    // with above.
    const int index = std::max(0, sourceList_->currentIndex());
    record_.Source = sources_[static_cast<std::size_t>(index)];
    if (!ReadNumber(start_, record_.StartVoltage,
                    "Integer value expected for \"Start voltage\".") ||
        !ReadNumber(stop_, record_.StopVoltage, "Integer value expected for \"Stop voltage\".") ||
        !ReadNumber(step_, record_.Step, "Integer value expected for \"Step\"."))
        return;
    Finish(record_);
}

} // namespace tervan
