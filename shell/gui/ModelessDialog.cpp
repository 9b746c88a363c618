/*
 * Runs a modeless dialog from the bus signals that call it up to its single end. Buttons, keys and
 * the close box lead to the virtual Ok and Cancel, which end the dialog through Finish; a
 * destroyed object or window leads to Abandon instead. Both set finished_ first, so whichever
 * comes first wins and the owner hears of the end at most once. Both hide the dialog at once but
 * leave its deletion to the event loop, since they can run inside a signal of one of its own
 * buttons.
 */
#include "shell/gui/ModelessDialog.h"

#include "platform/MessageService.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/Help.h"
#include "shell/gui/MessageBus.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervan {

namespace {

// Turns the characters typed into an edit into upper case, as they are typed;
// text that the program puts there keeps its case.
class TUpperCaseTyping : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QString upper = key->text().toUpper();
        // Ends the recursion: the event sent below passes this filter again with its text already
        // in upper case. Keys without text, such as the arrows, leave here too.
        if (upper == key->text())
            return false;
        QKeyEvent typed(key->type(), key->key(), key->modifiers(), upper, key->isAutoRepeat(),
                        static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(watched, &typed);
        // Swallows the original press; otherwise typing "a" would insert both "A" and "a".
        return true;
    }
};

} // namespace

TModelessDialog::TModelessDialog(QWidget* ownerWindow, TDialogOwner* owner, std::uint16_t code,
                                 std::string resourceName, std::uint16_t hint, const void* object)
    : THintDialog(ownerWindow, std::move(resourceName), hint), owner_(owner), code_(code),
      object_(object) {
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("modelessDialog", true);
    TMessageBus& bus = TMessageBus::Instance();
    connect(&bus, &TMessageBus::DlgFocus, this, [this](std::uint16_t bit, const void* key) {
        // A null key would otherwise match a dialog that has no owner or no parent window.
        if (bit != code_ || !key)
            return;
        // With an object, only that object matches. Without one, the owner and the parent window
        // are both tried: they can be one frame, yet its two base parts may have different
        // addresses.
        const bool mine = object_ ? key == object_
                                  : key == static_cast<const void*>(owner_) ||
                                        key == static_cast<const void*>(parentWidget());
        if (mine)
            TakeFocus();
    });
    connect(&bus, &TMessageBus::CloseDivuzDlg, this, [this](const void* destroyed) {
        if (object_ && destroyed == object_)
            Abandon();
    });
}

void TModelessDialog::TakeFocus() {
    show();
    raise();
    activateWindow();
}

void TModelessDialog::Finish(std::any result) {
    if (finished_)
        return;
    // Set before the callbacks, so that a Finish or Abandon called from Ending or DlgClosed
    // returns at once.
    finished_ = true;
    Ending(false);
    if (owner_)
        owner_->DlgClosed(code_, result);
    hide();
    deleteLater();
}

void TModelessDialog::Abandon() {
    if (finished_)
        return;
    finished_ = true;
    Ending(true);
    // The dialog outlives this call until its deferred deletion and must not keep addresses that
    // are about to become invalid.
    owner_ = nullptr;
    object_ = nullptr;
    hide();
    deleteLater();
}

// Does not call the base version: hiding and deleting are left to Finish, so the owner is told
// first.
void TModelessDialog::reject() {
    Cancel();
}

void TModelessDialog::accept() {
    Ok();
}

void TModelessDialog::closeEvent(QCloseEvent* event) {
    Cancel();
    // Finish has already asked for deletion and WA_DeleteOnClose may ask again; Qt deletes the
    // dialog once for both.
    event->accept();
}

QLineEdit* TModelessDialog::MakeEdit(int id, int maxLength, bool upperCase) {
    auto* edit = new QLineEdit(this);
    SetControlId(edit, id);
    // Zero keeps QLineEdit's own limit.
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    if (upperCase)
        MakeUpperCase(edit);
    return edit;
}

QLabel* TModelessDialog::MakeLabel(const QString& text, QWidget* buddy, int id) {
    auto* label = new QLabel(text, this);
    if (buddy)
        label->setBuddy(buddy);
    if (id >= 0)
        SetControlId(label, id);
    return label;
}

TModelessDialog::TButtons TModelessDialog::MakeButtons(QWidget* parent, int helpContext) {
    auto* ok = new QPushButton("OK", parent);
    auto* cancel = new QPushButton("Cancel", parent);
    auto* help = new QPushButton("&Help", parent);
    SetControlId(ok, 1);
    SetControlId(cancel, 2);
    SetControlId(help, 998);
    // Push buttons in a dialog are auto-default, so Return with the focus on Cancel or Help would
    // press that button; switched off, Return stays with OK.
    for (QPushButton* b : {cancel, help})
        b->setAutoDefault(false);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(help, &QPushButton::clicked, this, [this, helpContext] {
        ShowHelpContext(this, helpContext != 0 ? helpContext : HelpContextFor(ResourceName()));
    });
    return {ok, cancel, help};
}

QWidget* TModelessDialog::MakeButtonRow(int helpContext) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const TButtons buttons = MakeButtons(row, helpContext);
    layout->addStretch();
    layout->addWidget(buttons.Ok);
    layout->addWidget(buttons.Cancel);
    layout->addWidget(buttons.Help);
    layout->addStretch();
    return row;
}

void TModelessDialog::FieldError(QWidget* field, const std::string& message) {
    ShowMessage("Error", message, MsgIcon::Exclamation, MsgButtons::Ok);
    // A field of another kind only gets the focus, and a null field leaves just the box.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    if (field)
        field->setFocus();
}

void EndDialogsOf(QWidget* window) {
    if (!window)
        return;
    // findChildren searches the whole subtree, so dialogs that belong to a nested window are
    // passed over. Abandon defers deletion, which keeps the pointers in this list valid during the
    // loop.
    for (TModelessDialog* dialog : window->findChildren<TModelessDialog*>())
        if (dialog->parentWidget() == window)
            dialog->Abandon();
}

void MakeUpperCase(QLineEdit* edit) {
    // The edit is the filter's parent, so the filter is deleted with it.
    edit->installEventFilter(new TUpperCaseTyping(edit));
}

} // namespace tervan
