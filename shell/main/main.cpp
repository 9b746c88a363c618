// tervan: the desktop program.

#include "editor/EditorWindows.h"
#include "postprocessor/gui/GraphWindows.h"
#include "shell/gui/DivuzApplication.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/HelpViewer.h"
#include "shell/gui/SettingsDialog.h"
#include "texteditor/TextWindow.h"

// Runs the registrations for the editor, text, settings, graph and help windows and sets the main
// window factory, all before RunTervan takes over; its result becomes the exit code.
int main(int argc, char** argv) {
    tervan::RegisterEditorWindows();
    tervan::RegisterTextWindows();
    tervan::RegisterSettingsDialog();
    tervan::RegisterGraphWindows();
    tervan::RegisterHelpViewer();
    tervan::SetMainWindowFactory(tervan::CreateDivuzFrame);
    return tervan::RunTervan(argc, argv);
}
