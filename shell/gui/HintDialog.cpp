/*
 * Routes mouse and key events of a dialog to the hint bar and the help. Controls are looked for
 * when the dialog is polished or shown, by which time a derived constructor has added its own, and
 * those with a hint get this dialog as their event filter. The filter then finds the hint from the
 * control's id, while moves that reach the dialog itself show the dialog's own hint.
 */
#include "shell/gui/HintDialog.h"

#include "shell/gui/ControlId.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"

#include "shell/gui/Help.h"

#include <QEvent>
#include <QKeyEvent>

namespace tervan {

THintDialog::THintDialog(QWidget* owner, std::string resourceName, std::uint16_t hint)
    : QDialog(owner), resourceName_(std::move(resourceName)), hint_(hint) {
    setMouseTracking(true);
    setModal(false);
}

std::uint16_t THintDialog::ControlHint(int controlId) const {
    // Id 500 has a hint only in this dialog; elsewhere it falls to the default and gives 0.
    if (controlId == 500 && resourceName_ == "SEARCH_TEXT")
        return 44;
    switch (controlId) {
    case 1:
        return 31;
    case 2:
        return 32;
    case 998:
        return 33;
    default:
        return 0;
    }
}

void THintDialog::ShowHint(std::uint16_t n) {
    if (THintBar* bar = FrameHintBar())
        bar->SetHint(n);
}

void THintDialog::ShowHelp() {
    ShowHelpContext(this, HelpContextFor(resourceName_));
}

void THintDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

void THintDialog::WatchControls() {
    for (QWidget* control : findChildren<QWidget*>()) {
        if (ControlHint(ControlId(control)) == 0)
            continue;
        control->setAttribute(Qt::WA_Hover);
        // Each show runs this again, so the filter is taken off first and stays registered once.
        control->removeEventFilter(this);
        control->installEventFilter(this);
    }
}

bool THintDialog::event(QEvent* event) {
    if (event->type() == QEvent::Polish || event->type() == QEvent::Show)
        WatchControls();
    return QDialog::event(event);
}

bool THintDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::HoverMove) {
        if (auto* control = qobject_cast<QWidget*>(watched))
            if (std::uint16_t n = ControlHint(ControlId(control)))
                ShowHint(n);
    }
    return QDialog::eventFilter(watched, event);
}

void THintDialog::mouseMoveEvent(QMouseEvent* event) {
    ShowHint(hint_);
    QDialog::mouseMoveEvent(event);
}

} // namespace tervan
