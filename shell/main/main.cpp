// tervan: the desktop program.

#include "shell/gui/DivuzApplication.h"
#include "shell/gui/DivuzFrame.h"

int main(int argc, char** argv) {
    tervan::SetMainWindowFactory(tervan::CreateDivuzFrame);
    return tervan::RunTervan(argc, argv);
}
