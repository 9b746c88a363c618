// tervan: the desktop program.

#include "shell/gui/DivuzApplication.h"
#include "shell/gui/DivuzFrame.h"
#include "texteditor/TextWindow.h"

int main(int argc, char** argv) {
    tervan::SetMainWindowFactory(tervan::CreateDivuzFrame);
    tervan::RegisterTextWindows();
    return tervan::RunTervan(argc, argv);
}
