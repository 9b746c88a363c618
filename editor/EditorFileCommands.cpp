// Saving a design: Save, Save As through the file dialog, and the question
// before a modified design closes.

#include "editor/EditorWindow.h"
#include "platform/MessageService.h"
#include "resources/CommandIds.h"
#include "shell/gui/FileDialog.h"
#include "shell/gui/FrameBars.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/TopBar.h"
#include "simulation/gui/SimulationRuns.h"

#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace tervan {

namespace {

const std::vector<TFileType>& DesignFileTypes() {
    // Built once at the first call and kept for the program's life, so the returned reference
    // stays valid.
    static const std::vector<TFileType> types = {
        {"Editor files(*.gef)", "*.gef"},
        {"All files(*.*)", "*.*"},
    };
    return types;
}

} // namespace

// Only the last path part without its last extension counts: "/tmp/noname12.gef" gives "noname12"
// and is true, "noname.old.gef" gives "noname.old" and is false.
bool IsNonameDesign(const std::string& fileName) {
    const std::size_t slash = fileName.rfind('/');
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos)
        base.resize(dot);
    constexpr std::string_view noname = "noname";
    if (!base.starts_with(noname))
        return false;
    const std::string_view rest = std::string_view(base).substr(noname.size());
    // The rest may be empty, exactly two characters of whatever kind, or digits of any length.
    return rest.size() == 0 || rest.size() == 2 ||
           std::all_of(rest.begin(), rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool TEditorWindow::Save() {
    // False here does not mean a failed write: the dialog is only opened, and the file is written
    // later in SaveAsClosed. CanClose tells the two apart by the dbSaveAs bit.
    if (IsNonameDesign(Design().FileName)) {
        SaveAs();
        return false;
    }
    return WriteDesignFile();
}

void TEditorWindow::SaveAs() {
    dialogs_.Open(dbSaveAs, [this]() -> QDialog* {
        return new TFileDialog(this, this, DesignFileTypes(),
                               TFileDialog::fdProposedDir | TFileDialog::fdAskOverwrite,
                               Design().FileName);
    });
}

bool TEditorWindow::WriteDesignFile() {
    THintBar* hints = FrameHintBar();
    if (hints)
        hints->SetText("Saving file as \"" + Design().FileName + "\"");
    // The view is stored as it is now.
    document_.View.XPos = XPos();
    document_.View.XRange = XRange();
    document_.View.YPos = YPos();
    document_.View.YRange = YRange();
    const bool written = document_.Write(Design().FileName);
    // After a failed write the flag stays set, so closing still asks about the changes.
    if (written)
        SetModified(false);
    if (hints)
        hints->SetHint(1);
    return written;
}

void TEditorWindow::SaveAsClosed(const std::any& result) {
    // Must be read before the Clear below wipes the bit. That bit stands for no dialog; CanClose
    // sets it to remember a pending close.
    const bool closeAfterSave = CloseAfterSave();
    // A cancelled Save As also forgets the close it was to be followed by.
    dialogs_.Clear(dbCloseAfterSave);
    const auto* name = std::any_cast<std::string>(&result);
    if (!name)
        return;
    // The name is set before WriteDesignFile, which takes its target from the design.
    Design().FileName = *name;
    status_ = {"Window :", Design().FileName};
    UpdateCaption();
    // The top bar is shared by the frame's windows, so an inactive one only keeps its new status
    // text for itself.
    if (IsActiveChild())
        if (TTopBar* bar = FrameTopBar())
            bar->SetMessage(status_.Line1, status_.Line2);
    // The window closes only when its design is safe on disk.
    if (WriteDesignFile() && closeAfterSave)
        QTimer::singleShot(0, this, [this] {
            // Closing from a timer lets ApplyDialogResult finish and clear its bit first. Inside
            // an MDI area the surrounding subwindow has to be closed, otherwise the window itself.
            if (QMdiSubWindow* sub = SubWindow())
                sub->close();
            else
                close();
        });
}

bool TEditorWindow::CanClose() {
    // A running conversion still reads the design, so the window refuses to close without asking.
    if (editState_.Mode == emBusy)
        return false;
    // Each path that allows closing ends in MayCloseRunsOf, so the window's simulation runs have
    // the last word.
    if (!modified_)
        return MayCloseRunsOf(this);
    switch (ShowMessage(
        "Tervan", "File has changed : \r" + Design().FileName + "\rSave file before closing ?",
        MsgIcon::Question, MsgButtons::YesNoCancel)) {
    case MsgResult::No:
        return MayCloseRunsOf(this);
    case MsgResult::Yes:
        if (Save())
            return MayCloseRunsOf(this);
        if (dialogs_.IsOpen(dbSaveAs)) {
            // The close is refused for now; SaveAsClosed repeats it once the file is written.
            dialogs_.Set(dbCloseAfterSave);
            return false;
        }
        return false; // the write failed: the design stays open and modified
    default:
        return false;
    }
}

} // namespace tervan
