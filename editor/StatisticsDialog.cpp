/*
 * Builds a dialog that shows a design's file name, lets its title be edited and lists component
 * names by library group. The constructor fills the group list once, keeping a parallel vector of
 * the definitions behind its rows. Each change of the selection rebuilds the component list from
 * the design, and OK passes on only the title text.
 */
#include "editor/StatisticsDialog.h"

#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/Design.h"
#include "shell/gui/ControlId.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tervan {

TStatisticsDialog::TStatisticsDialog(QWidget* ownerWindow, TDialogOwner* owner,
                                     const TDesign& design)
    : TModelessDialog(ownerWindow, owner, DialogCode, "STATISTICS", 37), design_(&design) {
    setWindowTitle("Statistics");

    auto* file = new QGroupBox("File information", this);
    auto* fileLayout = new QVBoxLayout(file);
    auto* fileName = new QLabel(QString::fromStdString(design.FileName), file);
    // Plain text keeps a file name with markup characters from being interpreted as rich text.
    fileName->setTextFormat(Qt::PlainText);
    fileName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SetControlId(fileName, idFileName);
    fileLayout->addWidget(fileName);
    auto* titleRow = new QHBoxLayout;
    title_ = MakeEdit(idTitle, MaxTitle, true);
    title_->setText(QString::fromStdString(design.Title.value_or("")));
    titleRow->addWidget(MakeLabel("&Title :", title_));
    titleRow->addWidget(title_);
    fileLayout->addLayout(titleRow);

    auto* groups = new QGroupBox("&Groups", this);
    groupList_ = new QListWidget(groups);
    SetControlId(groupList_, idGroups);
    groupList_->setSelectionMode(QAbstractItemView::MultiSelection);
    (new QVBoxLayout(groups))->addWidget(groupList_);
    for (std::size_t i = 0; i < ComponentLibrary.Count(); ++i) {
        const TComponentDef& def = ComponentLibrary.At(i);
        // The names are compared as the library stores them, with the ampersand that marks the
        // shortcut letter.
        if (def.Name == "&Ground" || def.Name == "&A-Meter" || def.Name == "&V-Meter")
            continue;
        // Vector and list grow together, so row n always belongs to groups_[n]; sorting or
        // filtering one alone would break the lookup in GroupsChanged.
        groups_.push_back(&def);
        groupList_->addItem(QString::fromStdString(def.Name));
    }
    // NoUpdate gives the keyboard a starting row without selecting it, so the component list
    // begins empty.
    if (groupList_->count() > 0)
        groupList_->setCurrentRow(0, QItemSelectionModel::NoUpdate);

    auto* components = new QGroupBox("&Components", this);
    components_ = new QListWidget(components);
    SetControlId(components_, idComponents);
    (new QVBoxLayout(components))->addWidget(components_);

    auto* lists = new QHBoxLayout;
    lists->addWidget(groups);
    lists->addWidget(components);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(file);
    layout->addLayout(lists);
    layout->addWidget(MakeButtonRow(0));
    resize(420, 360);

    connect(groupList_, &QListWidget::itemSelectionChanged, this, [this] { GroupsChanged(); });
}

// Starts afresh from the selected rows each time. The design is read at that moment, so components
// placed later appear only after the next change of selection.
void TStatisticsDialog::GroupsChanged() {
    chosen_.clear();
    for (int row = 0; row < groupList_->count(); ++row)
        if (groupList_->item(row)->isSelected())
            chosen_.insert(groups_[static_cast<std::size_t>(row)]);
    QStringList names;
    for (TSchematicObject* object : design_->Objects) {
        if (!object || object->Kind() != okComponent)
            continue;
        const auto* component = static_cast<const TComponent*>(object);
        // Membership goes by the definition's address, not its name. Unnamed components are left
        // out.
        if (component->Name && chosen_.contains(component->Definition))
            names.append(QString::fromStdString(*component->Name));
    }
    // Names differing only in case, such as "r1" and "R1", compare equal and keep the order they
    // have in the design.
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    components_->clear();
    components_->addItems(names);
}

void TStatisticsDialog::Ok() {
    Finish(title_->text().toStdString());
}

} // namespace tervan
