// The editor window's mouse and key events, handed to the editing modes.
#include "editor/EditorWindow.h"
#include "editor/MouseModes.h"
#include "resources/CommandIds.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tervan {

// The mouse goes to the editing modes; while a button that went down in the
// client area is held, the view scrolls whenever the pointer is outside it.
bool TEditorWindow::MouseEvent(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const Qt::KeyboardModifiers modifiers = mouse->modifiers();
    const TMouseKeys keys{(modifiers & Qt::ShiftModifier) != 0,
                          (modifiers & Qt::ControlModifier) != 0,
                          (modifiers & Qt::AltModifier) != 0};
    switch (event->type()) {
    case QEvent::MouseMove:
        MouseMoved(at);
        mouse_->MouseMove(at);
        if (mouse->buttons() != Qt::NoButton)
            AutoScroll(at);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // An edit of a command before this gesture is a step of its own.
        if (editPending_)
            SettleEdit();
        autoScrollTimer_.start();
        if (mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonDblClick)
                mouse_->LeftDoubleClick(at);
            else
                mouse_->LeftButtonDown(at, keys);
        } else if (mouse->button() == Qt::RightButton) {
            mouse_->RightButtonDown(at);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mouse->buttons() == Qt::NoButton)
            autoScrollTimer_.stop();
        if (mouse->button() == Qt::LeftButton)
            mouse_->LeftButtonUp(at);
        else if (mouse->button() == Qt::RightButton)
            mouse_->RightButtonUp(at);
        break;
    default:
        break;
    }
    // A button ends a gesture or changes the selection.
    if (event->type() != QEvent::MouseMove)
        SettleEdit();
    return true;
}

// Space and the scroll keys go to the editing modes. The keypad's minus and
// plus zoom here as well: a shortcut bound to the keypad keys never fires
// under an X server, where the key arrives with the keypad modifier.
void TEditorWindow::keyPressEvent(QKeyEvent* event) {
    if (editState_.Mode == emBusy) {
        event->accept();
        return;
    }
    if (event->modifiers() & Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Minus) {
            Command(cmZoomIn);
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Plus) {
            Command(cmZoomOut);
            event->accept();
            return;
        }
    }
    if (editPending_)
        SettleEdit();
    if (mouse_->KeyDown(event->key()))
        event->accept();
    else
        QAbstractScrollArea::keyPressEvent(event);
    if (editPending_)
        SettleEdit();
}

} // namespace tervan
