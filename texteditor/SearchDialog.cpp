/*
 * Lets the user step through the matches in a text window while the dialog stays open. Each search
 * copies the fields into the window's search record and calls DoSearch directly; where the last
 * match ended is kept by the window's side, not here. Cancel, Escape and closing share one path,
 * which tells the window once and then deletes the dialog later. An event filter on the Search
 * button gives it a hint of its own.
 */
#include "texteditor/SearchDialog.h"

#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/Help.h"
#include "shell/gui/MessageBus.h"
#include "shell/gui/WindowMakers.h"
#include "texteditor/TextWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tervan {

TSearchDialog::TSearchDialog(TTextWindow* window)
    : THintDialog(window, "SEARCH_TEXT", 39), window_(window) {
    setWindowTitle(QStringLiteral("Search"));

    auto* label = new QLabel(QStringLiteral("&Text to find :"), this);
    text_ = new QLineEdit(this);
    text_->setMaxLength(static_cast<int>(TSearchRec::MaxSearchText));
    SetControlId(text_, idText);
    label->setBuddy(text_);
    matchCase_ = new QCheckBox(QStringLiteral("&Match case"), this);
    SetControlId(matchCase_, idMatchCase);

    search_ = new QPushButton(QStringLiteral("&Search"), this);
    // As the default button it answers the Enter key, so a repeated Enter finds one match after
    // another.
    search_->setDefault(true);
    SetControlId(search_, idSearch);
    // Hover events are sent only to widgets with this attribute, and the filter needs them to
    // notice movement within the button.
    search_->setAttribute(Qt::WA_Hover);
    search_->installEventFilter(this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, idCancel);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    SetControlId(help, idHelp);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(text_, 0, 1);
    grid->addWidget(matchCase_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(search_);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, hcSearch); });
    grid->addLayout(buttons, 2, 0, 1, 2);

    connect(search_, &QPushButton::clicked, this, [this] { Search(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(&TMessageBus::Instance(), &TMessageBus::DlgFocus, this,
            [this](std::uint16_t bit, const void* owner) {
                // Requests for the dialogs of other windows, or for this window's Replace dialog,
                // come over the same bus and are passed over.
                if (bit == TTextWindow::dlgSearch && owner == window_.data()) {
                    raise();
                    activateWindow();
                    text_->setFocus();
                }
            });
}

void TSearchDialog::Search() {
    if (!window_)
        return;
    // The Replace dialog writes the same record. Every field is therefore set again, so that an
    // earlier replace text or "all" choice cannot turn this search into a replace.
    TSearchRec& rec = window_->SearchRec();
    rec.SearchText = text_->text().left(static_cast<int>(TSearchRec::MaxSearchText)).toStdString();
    rec.CaseSensitive = matchCase_->isChecked();
    rec.ReplaceText.clear();
    rec.ReplaceAll = false;
    rec.PromptOnReplace = true;
    rec.IsReplace = false;
    window_->DoSearch();
}

void TSearchDialog::Cancel() {
    if (finished_)
        return;
    // Set before the window is told, so a close that comes back from that call ends at the test
    // above.
    finished_ = true;
    if (window_)
        window_->DlgClosed(TTextWindow::dlgSearch, {});
    hide();
    deleteLater();
}

void TSearchDialog::reject() {
    Cancel();
}

// Also runs when the dialog is already finished; Cancel then does nothing and the close is simply
// accepted.
void TSearchDialog::closeEvent(QCloseEvent* event) {
    Cancel();
    event->accept();
}

bool TSearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ &&
        (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove))
        ShowHint(SearchButtonHint);
    // The event is passed on, so the button still highlights and reacts as usual.
    return THintDialog::eventFilter(watched, event);
}

} // namespace tervan
