/*
 * Edits a private copy of the transient analysis settings in four number rows. The constructor
 * fills the rows from the copy, and Ok reads them back and hands the record to Finish.
 */
#include "simulation/gui/TranAnalysisDialog.h"

#include "shell/gui/Help.h"

namespace tervan {

TTranAnalysisDialog::TTranAnalysisDialog(QWidget* ownerWindow, TDialogOwner* owner,
                                         const TTranAnalysis& record)
    : TAnalysisDialog(ownerWindow, owner, DialogCode, "TRAN_ANALYSIS", 38, "Transient Analysis"),
      record_(record) {
    printStep_ = AddNumberRow("&Print step", idPrintStepLabel, idPrintStep, record_.PrintStep);
    stopTime_ = AddNumberRow("&Stoptime", idStopTimeLabel, idStopTime, record_.StopTime);
    noPrint_ = AddNumberRow("&No print inter.", idNoPrintLabel, idNoPrint, record_.NoPrintTime);
    ceiling_ = AddNumberRow("Step &ceiling", idCeilingLabel, idCeiling, record_.StepCeiling);
    FinishLayout(record_.Enabled, hcTranAnalysis);
}

void TTranAnalysisDialog::Ok() {
    // Reading stops at the first row that ReadNumber rejects, and the return skips Finish. With
    // the analysis disabled no row is read, so the numbers in the record stay as they were and
    // unfinished entries don't matter.
    if (record_.Enabled &&
        (!ReadNumber(printStep_, record_.PrintStep, "Integer value expected for \"Starttime\".") ||
         !ReadNumber(stopTime_, record_.StopTime, "Integer value expected for \"Stoptime\".") ||
         !ReadNumber(noPrint_, record_.NoPrintTime,
                     "Integer value expected for \"No print interval\".", true) ||
         !ReadNumber(ceiling_, record_.StepCeiling, "Integer value expected for \"Step ceiling\".",
                     true)))
        return;
    Finish(record_);
}

} // namespace tervan
