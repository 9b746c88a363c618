// Show names and values: the Zoom menu's check item that switches the
// components' labels in every editor window, kept in the settings file as
// MAIN/SHOWLABELS.
#include "editor/EditorWindow.h"

#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "shell/FileUtils.h"
#include "shell/Settings.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuResources.h"

#include <QMdiSubWindow>

namespace tervan {

void TEditorWindow::ToggleLabels() {
    Settings.ShowLabels = !Settings.ShowLabels;
    // Written into the settings file, keeping the rest of it; a file that
    // cannot be written keeps the choice for this session only.
    ProfileFile profile = ProfileFile::Load(Settings.IniPath);
    profile.SetString("MAIN", "SHOWLABELS", Settings.ShowLabels ? "ON" : "OFF");
    if (!profile.Save(Settings.IniPath))
        ShowWriteError();
    UpdateLabelsCheck();
    if (frame_ && frame_->Client()) {
        for (QMdiSubWindow* sub : frame_->Client()->subWindowList())
            if (auto* editor = qobject_cast<TEditorWindow*>(sub->widget()))
                editor->InvalidateAll(true);
    }
    if (!frame_ || !SubWindow())
        InvalidateAll(true);
}

void TEditorWindow::UpdateLabelsCheck() {
    if (frame_)
        CheckMenuItem(frame_->Menu(mkEditor).FindItem(cmShowLabels), Settings.ShowLabels);
}

} // namespace tervan
