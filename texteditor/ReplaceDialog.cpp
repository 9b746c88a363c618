/*
 * Collects the replace settings and hands them to the text window through its search record. OK
 * fills the record, posts the replace to the window and ends the dialog; Cancel, Escape and
 * closing all report an end without a result. Each route ends in Finish, whose flag makes later
 * calls do nothing, so the window hears of the end once. The window is held by a guarded pointer,
 * because it can go before the dialog does.
 */
#include "texteditor/ReplaceDialog.h"

#include "shell/gui/ControlId.h"
#include "shell/gui/Help.h"
#include "shell/gui/MessageBus.h"
#include "texteditor/SearchDialog.h"
#include "texteditor/TextWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace tervan {

TReplaceDialog::TReplaceDialog(TTextWindow* window)
    : THintDialog(window, "REPLACE_TEXT", 40), window_(window) {
    setWindowTitle(QStringLiteral("Replace"));

    const auto edit = [this](int id) {
        auto* e = new QLineEdit(this);
        // The field itself refuses more than 80 characters, so the user sees the limit while
        // typing.
        e->setMaxLength(static_cast<int>(TSearchRec::MaxSearchText));
        SetControlId(e, id);
        return e;
    };
    const auto check = [this](const char* text, int id) {
        auto* c = new QCheckBox(QString::fromUtf8(text), this);
        SetControlId(c, id);
        return c;
    };
    auto* searchLabel = new QLabel(QStringLiteral("&Search for :"), this);
    searchFor_ = edit(idSearchFor);
    searchLabel->setBuddy(searchFor_);
    auto* replaceLabel = new QLabel(QStringLiteral("&Replace with :"), this);
    replaceWith_ = edit(idReplaceWith);
    replaceLabel->setBuddy(replaceWith_);
    caseSensitive_ = check("&Case sensitive", idCaseSensitive);
    all_ = check("&All occurences", idAll);
    prompt_ = check("&Prompt on replace", idPrompt);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    SetControlId(ok, idOk);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, idCancel);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    SetControlId(help, idHelp);

    auto* grid = new QGridLayout(this);
    grid->addWidget(searchLabel, 0, 0);
    grid->addWidget(searchFor_, 0, 1);
    grid->addWidget(replaceLabel, 1, 0);
    grid->addWidget(replaceWith_, 1, 1);
    grid->addWidget(caseSensitive_, 2, 1);
    grid->addWidget(all_, 3, 1);
    grid->addWidget(prompt_, 4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, hcReplace); });
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    // The bus is shared by the program, so both the dialog's bit and the owning window must match;
    // otherwise the Replace dialog of another window would come forward too. Passing this as
    // context ends the connection with the dialog.
    connect(&TMessageBus::Instance(), &TMessageBus::DlgFocus, this,
            [this](std::uint16_t bit, const void* owner) {
                if (bit == TTextWindow::dlgReplace && owner == window_.data()) {
                    raise();
                    activateWindow();
                    searchFor_->setFocus();
                }
            });
}

void TReplaceDialog::Ok() {
    if (finished_ || !window_)
        return;
    const int max = static_cast<int>(TSearchRec::MaxSearchText);
    TSearchRec& rec = window_->SearchRec();
    // The limit counts UTF-16 units, not the bytes of the stored UTF-8 string: 80 letters "é" pass
    // and take 160 bytes.
    rec.SearchText = searchFor_->text().left(max).toStdString();
    rec.ReplaceText = replaceWith_->text().left(max).toStdString();
    rec.CaseSensitive = caseSensitive_->isChecked();
    rec.ReplaceAll = all_->isChecked();
    rec.PromptOnReplace = prompt_->isChecked();
    rec.IsReplace = true;
    // Posted, so that the replace runs after the dialog has gone.
    QTimer::singleShot(0, window_.data(), [window = window_] {
        if (window)
            window->DlgClosed(TTextWindow::dlgReplace, 1);
    });
    Finish();
}

void TReplaceDialog::Cancel() {
    if (finished_)
        return;
    if (window_)
        window_->DlgClosed(TTextWindow::dlgReplace, {});
    Finish();
}

// Called from a button's click, so the dialog may only be deleted later; deleting it here would
// destroy the button while its signal is still being delivered.
void TReplaceDialog::Finish() {
    finished_ = true;
    hide();
    deleteLater();
}

// Escape arrives here. Going through Cancel tells the window, which would otherwise go on counting
// the dialog as open.
void TReplaceDialog::reject() {
    Cancel();
}

void TReplaceDialog::closeEvent(QCloseEvent* event) {
    Cancel();
    event->accept();
}

} // namespace tervan
