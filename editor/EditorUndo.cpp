// Undo and redo in the editor window: every completed gesture or command
// becomes one state of the window's history. A change reports itself through
// SetModified(true); the state is taken once the event that made it has been
// handled and no gesture holds the design any more, so a whole drag or wire
// is one step.
#include "editor/EditorWindow.h"

#include "model/DesignFile.h"
#include "platform/Beep.h"
#include "resources/CommandIds.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/MenuResources.h"

#include <QTimer>

namespace tervan {

void TEditorWindow::ResetHistory() {
    editPending_ = false;
    history_.Reset(TakeSnapshot(Design(), Analyses()), !modified_);
}

void TEditorWindow::NoteEdit() {
    editPending_ = true;
    ScheduleSettle();
}

void TEditorWindow::NoteSaved() {
    SettleEdit();
    history_.MarkSaved();
}

void TEditorWindow::ScheduleSettle() {
    if (settleScheduled_)
        return;
    settleScheduled_ = true;
    QTimer::singleShot(0, this, [this] { SettleEdit(); });
}

void TEditorWindow::SettleEdit() {
    settleScheduled_ = false;
    if (editState_.Mode != emReady)
        return; // a gesture or a conversion runs; its end settles again
    TDesignSnapshot now = TakeSnapshot(Design(), Analyses());
    if (editPending_) {
        editPending_ = false;
        history_.Record(std::move(now));
    } else {
        // Only the selection can have changed: no step of its own.
        history_.Refresh(std::move(now));
    }
    UpdateUndoItems();
}

bool TEditorWindow::CanUndo() const {
    return editState_.Mode != emBusy && (editPending_ || history_.CanUndo());
}

bool TEditorWindow::CanRedo() const {
    return editState_.Mode != emBusy && !editPending_ && history_.CanRedo();
}

void TEditorWindow::Undo() {
    if (editState_.Mode != emReady)
        return;
    SettleEdit();
    const TDesignSnapshot* state = history_.Undo();
    if (!state)
        return;
    if (!RestoreState(*state)) {
        history_.CancelUndo();
        Beep();
    }
}

void TEditorWindow::Redo() {
    if (editState_.Mode != emReady)
        return;
    SettleEdit();
    const TDesignSnapshot* state = history_.Redo();
    if (!state)
        return;
    if (!RestoreState(*state)) {
        history_.CancelRedo();
        Beep();
    }
}

bool TEditorWindow::HistoryCommand(std::uint16_t id) {
    if (id == cmUndo)
        Undo();
    else if (id == cmRedo)
        Redo();
    else
        return false;
    return true;
}

bool TEditorWindow::RestoreState(const TDesignSnapshot& state) {
    StopPainter();
    if (RestoreSnapshot(Design(), Analyses(), state) != dfOk)
        return false;
    restoring_ = true;
    SetModified(!history_.AtSaved());
    restoring_ = false;
    UpdateCaption();
    UpdateEditItems();
    UpdateAnalysisChecks();
    ShowStatus();
    ShowObjectCount();
    InvalidateAll(true);
    return true;
}

void TEditorWindow::UpdateUndoItems() {
    if (!frame_ || (SubWindow() && !IsActiveChild()))
        return;
    TMenuResource& menu = frame_->Menu(mkEditor);
    if (QAction* undo = menu.FindItem(cmUndo)) {
        undo->setText("&Undo\tAlt+BkSp");
        undo->setEnabled(CanUndo());
    }
    if (QAction* redo = menu.FindItem(cmRedo)) {
        redo->setText("&Redo\tCtrl+Y");
        redo->setEnabled(CanRedo());
    }
}

} // namespace tervan
