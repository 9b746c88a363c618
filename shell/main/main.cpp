// tervan: the desktop program.

#include "editor/EditorWindows.h"
#include "shell/gui/DivuzApplication.h"
#include "shell/gui/DivuzFrame.h"
#include "texteditor/TextWindow.h"

int main(int argc, char** argv) {
    tervan::RegisterEditorWindows();
    tervan::RegisterTextWindows();
    tervan::SetMainWindowFactory(tervan::CreateDivuzFrame);
    return tervan::RunTervan(argc, argv);
}
