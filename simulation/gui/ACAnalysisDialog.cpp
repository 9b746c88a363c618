/*
 * Builds the AC analysis form on top of TAnalysisDialog and moves its values into a private
 * record. The sweep type is written to the record as soon as a radio button is clicked, while the
 * three numbers stay in their edits until Ok reads them. The constructor fills row 0 of the
 * inherited grid, appends the number rows and calls FinishLayout last, because that call enables
 * or disables just the widgets registered by then.
 */
#include "simulation/gui/ACAnalysisDialog.h"

#include "shell/gui/ControlId.h"
#include "shell/gui/Help.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace tervan {

TACAnalysisDialog::TACAnalysisDialog(QWidget* ownerWindow, TDialogOwner* owner,
                                     const TACAnalysis& record)
    : TAnalysisDialog(ownerWindow, owner, DialogCode, "AC_ANALYSIS", 29, "AC Analysis"),
      record_(record) {
    auto* sweep = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const std::pair<int, const char*> radios[] = {
        {idLinear, "&Linear"}, {idOctave, "&Octave"}, {idDecade, "&Decade"}};
    for (const auto& [id, text] : radios) {
        auto* radio = new QRadioButton(text, this);
        SetControlId(radio, id);
        group->addButton(radio, id);
        sweep->addWidget(radio);
        dependents_.push_back(radio);
    }
    grid_->addLayout(sweep, 0, 0, 1, 2);
    // A sweep type that is none of the three known values shows as Linear. The record itself keeps
    // the odd value until a button is clicked.
    const std::int16_t type = record_.SweepType == TACAnalysis::Decade   ? TACAnalysis::Decade
                              : record_.SweepType == TACAnalysis::Octave ? TACAnalysis::Octave
                                                                         : TACAnalysis::Linear;
    // This needs the three sweep constants to be consecutive, in the order of the button ids: a
    // type one above Linear gives 102 + 1 = 103, idOctave. The click handler below reverses the
    // same sum.
    group->button(idLinear + type - TACAnalysis::Linear)->setChecked(true);
    points_ = AddNumberRow(PointsLabel(type), idPointsLabel, idPoints, record_.Points);
    // AddNumberRow returns just the edit, so the label, whose text follows the sweep type, is
    // looked up by its id.
    pointsLabel_ = FindControl<QLabel>(this, idPointsLabel);
    start_ = AddNumberRow("&Startfrequency", idStartLabel, idStart, record_.StartFrequency);
    stop_ = AddNumberRow("S&topfrequency", idStopLabel, idStop, record_.StopFrequency);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        SweepTypeClicked(static_cast<std::int16_t>(id - idLinear + TACAnalysis::Linear));
    });
    FinishLayout(record_.Enabled, hcACAnalysis);
}

QString TACAnalysisDialog::PointsLabel(std::int16_t sweepType) {
    switch (sweepType) {
    case TACAnalysis::Decade:
        return "&Pts/Dec";
    case TACAnalysis::Octave:
        return "&Pts/Oct";
    default:
        return "Total &points";
    }
}

void TACAnalysisDialog::SweepTypeClicked(std::int16_t type) {
    if (type == record_.SweepType)
        return;
    record_.SweepType = type;
    pointsLabel_->setText(PointsLabel(type));
}

void TACAnalysisDialog::Ok() {
    // The chain stops at the first number that fails, and the dialog stays open because Finish is
    // not reached. With the analysis disabled the edits are not read at all, so the record keeps
    // the numbers it already had.
    if (record_.Enabled &&
        (!ReadNumber(points_, record_.Points, "Integer value expected for number of point") ||
         !ReadNumber(start_, record_.StartFrequency,
                     "Integer value expected for \"Startfrequency\".") ||
         !ReadNumber(stop_, record_.StopFrequency,
                     "Integer value expected for \"Stopfrequency\".")))
        return;
    Finish(record_);
}

} // namespace tervan
