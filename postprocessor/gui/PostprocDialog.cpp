/*
 * Lets the user edit the settings held in one header file. The constructor reads the file into
 * info_, builds the controls and fills them from info_; OK gathers them back, writes the file and
 * only then puts the copy in Settings. OK, Cancel, Escape and closing the window all end in
 * Finish, which runs once, tells the owner and has the dialog delete itself, so it must be created
 * with new.
 */
#include "postprocessor/gui/PostprocDialog.h"

#include "resources/Pictures.h"
#include "shell/HeaderFile.h"
#include "shell/Settings.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/DialogOwner.h"
#include "shell/gui/MessageBus.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tervan {

namespace {

// The edits show line breaks; the layout keeps them as CR LF.
QString ToEdit(const std::optional<std::string>& text) {
    QString s = text ? QString::fromStdString(*text) : QString();
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

// An empty edit gives nullopt, so an absent text and an empty one both come back as absent.
// toPlainText() separates lines by LF alone, so "a\nb" becomes "a\r\nb" without doubling a CR.
std::optional<std::string> FromEdit(const QPlainTextEdit* edit) {
    QString s = edit->toPlainText();
    if (s.isEmpty())
        return std::nullopt;
    s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return s.toStdString();
}

QPlainTextEdit* MakeEdit(QWidget* parent, int id) {
    auto* edit = new QPlainTextEdit(parent);
    SetControlId(edit, id);
    // Tab moves on to the next control, so no tab character can be typed into the text.
    edit->setTabChangesFocus(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    return edit;
}

QLabel* Picture(QWidget* parent, int id) {
    auto* label = new QLabel(parent);
    SetControlId(label, id);
    // The bitmap number is the control id plus 1000: control 102 shows bitmap 1102.
    label->setPixmap(LoadBitmapResource(1000 + id, parent->devicePixelRatioF()));
    return label;
}

} // namespace

TPostprocDialog::TPostprocDialog(QWidget* parent, TDialogOwner* owner, std::string headerFile)
    : THintDialog(parent, "POSTPROC_SETTINGS", kHint), owner_(owner),
      headerFile_(std::move(headerFile)) {
    setWindowTitle(QStringLiteral("Postprocessor Settings"));
    info_ = THeaderInfo{};
    // Must come before the read; set afterwards it would override the choice the file holds.
    info_.SameHeader = false;
    ReadHeaderFile(info_, headerFile_);

    auto* general = new QGroupBox(QStringLiteral("General layout"), this);
    skipFirstColumn_ = new QCheckBox(QStringLiteral("&Skip first column"), general);
    SetControlId(skipFirstColumn_, idSkipFirstColumn);
    auto* layoutLabel = new QLabel(QStringLiteral("&Header layout :"), general);
    headerLayout_ = MakeEdit(general, idHeaderLayout);
    layoutLabel->setBuddy(headerLayout_);
    printInPages_ = new QCheckBox(QStringLiteral("&Printoutput in pages"), general);
    SetControlId(printInPages_, idPrintInPages);
    sameHeader_ = new QRadioButton(QStringLiteral("Same header as &first page"), general);
    SetControlId(sameHeader_, idSameHeader);
    otherHeader_ = new QRadioButton(QStringLiteral("&Other header :"), general);
    SetControlId(otherHeader_, idOtherHeader);
    // The group is exclusive, so checking one button in code is enough to clear the other.
    auto* group = new QButtonGroup(this);
    group->addButton(sameHeader_);
    group->addButton(otherHeader_);
    otherHeaderText_ = MakeEdit(general, idOtherHeaderText);
    otherHeaderText_->installEventFilter(this);

    auto* grid = new QGridLayout(general);
    grid->addWidget(skipFirstColumn_, 0, 0, 1, 2);
    grid->addWidget(layoutLabel, 1, 0, 1, 2);
    grid->addWidget(headerLayout_, 2, 0, 1, 2);
    grid->addWidget(printInPages_, 3, 0, 1, 2);
    grid->addWidget(sameHeader_, 4, 0, 1, 2);
    grid->addWidget(otherHeader_, 5, 0, 1, 2);
    grid->addWidget(otherHeaderText_, 6, 0, 1, 2);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    SetControlId(ok, idOk);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    SetControlId(cancel, idCancel);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    SetControlId(help, idHelp);

    auto* side = new QVBoxLayout;
    side->addWidget(Picture(this, 100));
    side->addWidget(Picture(this, 102));
    side->addWidget(Picture(this, 103));
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(general, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Cancel(); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(); });
    // clicked comes only from the user, not from setChecked(), which is why SetUpControls calls
    // EnablePages itself.
    connect(printInPages_, &QCheckBox::clicked, this, [this](bool on) { EnablePages(on); });
    connect(otherHeader_, &QRadioButton::clicked, this, [this] { otherHeaderText_->setFocus(); });
    connect(&TMessageBus::Instance(), &TMessageBus::DlgFocus, this,
            [this](std::uint16_t bit, const void* to) {
                // One frame can be both parent and owner, yet its QWidget and TDialogOwner parts
                // may have different addresses, so both are compared. The null test keeps a null
                // target from matching a null owner_.
                if (bit == kDialogBit && to != nullptr &&
                    (to == parentWidget() || to == static_cast<const void*>(owner_))) {
                    raise();
                    activateWindow();
                }
            });
    SetUpControls();
}

void TPostprocDialog::SetUpControls() {
    skipFirstColumn_->setChecked(info_.SkipFirstColumn);
    headerLayout_->setPlainText(ToEdit(info_.HeaderLayout));
    printInPages_->setChecked(info_.PrintInPages);
    EnablePages(info_.PrintInPages);
    (info_.SameHeader ? sameHeader_ : otherHeader_)->setChecked(true);
    otherHeaderText_->setPlainText(ToEdit(info_.OtherHeader));
}

void TPostprocDialog::EnablePages(bool on) {
    sameHeader_->setEnabled(on);
    otherHeader_->setEnabled(on);
    otherHeaderText_->setEnabled(on);
}

bool TPostprocDialog::eventFilter(QObject* watched, QEvent* event) {
    // Clicking or tabbing into the text selects "Other header", so what is typed there belongs to
    // the checked choice.
    if (watched == otherHeaderText_ && event->type() == QEvent::FocusIn &&
        !otherHeader_->isChecked())
        otherHeader_->setChecked(true); // the group unchecks 304
    return THintDialog::eventFilter(watched, event);
}

void TPostprocDialog::Ok() {
    // deleteLater() leaves the object alive until the event loop deletes it, so a second OK could
    // still arrive.
    if (finished_)
        return;
    info_.SkipFirstColumn = skipFirstColumn_->isChecked();
    info_.HeaderLayout = FromEdit(headerLayout_);
    info_.PrintInPages = printInPages_->isChecked();
    info_.SameHeader = sameHeader_->isChecked();
    // The text is kept even when "Same header" is checked, so switching back later finds it again.
    info_.OtherHeader = FromEdit(otherHeaderText_);
    // A file that cannot be written has shown its box; the dialog stays.
    if (!WriteHeaderFile(info_, headerFile_))
        return;
    // Reached only after a successful write; on failure the current settings stay as they were.
    Settings.HeaderInfo = info_;
    Finish();
}

void TPostprocDialog::Cancel() {
    if (!finished_)
        Finish();
}

void TPostprocDialog::Finish() {
    // Set before the owner is told, so a Cancel() called from within DlgClosed does nothing.
    finished_ = true;
    if (owner_)
        owner_->DlgClosed(kDialogBit, {});
    hide();
    // Deletion is deferred because Finish can run inside a click signal of one of the dialog's own
    // buttons.
    deleteLater();
}

void TPostprocDialog::closeEvent(QCloseEvent* event) {
    Cancel();
    event->accept();
}

} // namespace tervan
