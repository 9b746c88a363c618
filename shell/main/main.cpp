// tervan: the desktop program.

#include "shell/gui/DivuzApplication.h"

int main(int argc, char** argv) {
    return tervan::RunTervan(argc, argv);
}
