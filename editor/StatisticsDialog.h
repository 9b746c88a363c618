#pragma once

#include "shell/gui/ModelessDialog.h"

#include <set>

class QLabel;
class QLineEdit;
class QListWidget;

namespace tervan {

class TDesign;
struct TComponentDef;

// The statistics dialog (STATISTICS) of an editor window: the design's file
// name and title, and the names of its components of the library groups
// chosen in the group list, sorted. OK gives the new title (a std::string,
// empty for none); every other end gives no result. Reports with code 4.
class TStatisticsDialog : public TModelessDialog {
    Q_OBJECT
public:
    static constexpr std::uint16_t DialogCode = 4;
    static constexpr int idComponents = 200;
    static constexpr int idGroups = 201;
    static constexpr int idFileName = 202;
    static constexpr int idTitle = 203;
    static constexpr int MaxTitle = 999;

    TStatisticsDialog(QWidget* ownerWindow, TDialogOwner* owner, const TDesign& design);

    void Ok() override;

private:
    void GroupsChanged();

    const TDesign* design_;
    std::vector<const TComponentDef*> groups_; // the entries of the group list
    std::set<const TComponentDef*> chosen_;
    QLineEdit* title_;
    QListWidget* groupList_;
    QListWidget* components_;
};

} // namespace tervan
