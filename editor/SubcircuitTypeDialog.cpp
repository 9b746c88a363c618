/*
 * Lets the user pick one subcircuit name in a modal dialog. The constructor fills the list from
 * the file in Settings.SubcktPath, and RunSubcircuitTypeDialog runs the dialog only if that gave
 * entries. Then accept or reject settles chosen_, which is read after exec returns. Meanwhile a
 * message bus connection lets the dialog be brought forward on request.
 */
#include "editor/SubcircuitTypeDialog.h"

#include "editor/EditorWindow.h"
#include "library/LibraryFile.h"
#include "platform/MessageService.h"
#include "resources/Pictures.h"
#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/MessageBus.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tervan {

namespace {

constexpr std::uint16_t SubcircuitTypeHint = 46;

} // namespace

TSubcircuitTypeDialog::TSubcircuitTypeDialog(TEditorWindow& owner)
    : THintDialog(&owner, "SUBCKTTYPE", SubcircuitTypeHint), owner_(owner) {
    setWindowTitle("Subcircuit");
    auto* frame = new QGroupBox("Type", this);
    auto* label = new QLabel("&Subcircuit :", frame);
    list_ = new QComboBox(frame);
    list_->setMinimumContentsLength(20);
    label->setBuddy(list_);
    SetControlId(list_, idList);
    auto* frameLayout = new QHBoxLayout(frame);
    frameLayout->addWidget(label);
    frameLayout->addWidget(list_, 1);

    std::vector<std::string> names = ListSubcircuitNames(Settings.SubcktPath.value_or(""));
    // The order is by byte value, so capitals come first: "Zener" sorts before "amp".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        list_->addItem(QString::fromStdString(name));
    if (list_->count() > 0)
        list_->setCurrentIndex(0);

    auto* pictures = new QVBoxLayout;
    for (int id : {100, 102, 103}) {
        auto* picture = new QToolButton(this);
        picture->setIcon(LoadIconResource("EDITICON"));
        picture->setAutoRaise(true);
        // Keeps the picture buttons out of the Tab order, so the keyboard moves between the list
        // and the push buttons.
        picture->setFocusPolicy(Qt::NoFocus);
        SetControlId(picture, id);
        pictures->addWidget(picture);
    }
    pictures->addStretch();

    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    auto* help = new QPushButton("&Help", this);
    ok->setDefault(true);
    SetControlId(ok, 1);
    SetControlId(cancel, 2);
    SetControlId(help, 998);
    connect(ok, &QPushButton::clicked, this, &TSubcircuitTypeDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TSubcircuitTypeDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {ok, cancel, help})
        buttons->addWidget(b);

    auto* main = new QVBoxLayout;
    main->addWidget(frame);
    main->addStretch();
    main->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(pictures);
    layout->addLayout(main, 1);

    // Passing this as the context object ends the connection with the dialog. The dialog lives on
    // the stack of RunSubcircuitTypeDialog, so a lambda that stayed connected would use a dead
    // object.
    connect(&TMessageBus::Instance(), &TMessageBus::DlgFocus, this,
            [this](std::uint16_t bit, const void* window) {
                // Both must match: the bit selects this kind of dialog, the pointer the editor
                // window it belongs to.
                if (bit == DialogBit && window == &owner_) {
                    raise();
                    activateWindow();
                }
            });
}

bool TSubcircuitTypeDialog::HasEntries() const {
    return list_->count() > 0;
}

void TSubcircuitTypeDialog::accept() {
    chosen_ = list_->currentText().toStdString();
    THintDialog::accept();
}

// QDialog also comes here for Escape and the window's close button, so these count as Cancel. The
// owner is told before the base class closes the dialog; accept makes no such call.
void TSubcircuitTypeDialog::reject() {
    chosen_.clear();
    owner_.DlgClosed(DialogBit, {});
    THintDialog::reject();
}

std::string RunSubcircuitTypeDialog(TEditorWindow& owner) {
    TSubcircuitTypeDialog dialog(owner);
    // Returning here runs neither accept nor reject, so the owner gets no DlgClosed call.
    if (!dialog.HasEntries()) {
        ShowMessage("Error", "No subcircuits found in file", MsgIcon::Exclamation, MsgButtons::Ok);
        return {};
    }
    dialog.exec();
    // Chosen refers to a member of the local dialog; returning by value copies the name before the
    // dialog is destroyed.
    return dialog.Chosen();
}

} // namespace tervan
