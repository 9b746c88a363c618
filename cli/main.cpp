// tervan-cli: the program's settings reading, library loading, netlisting and
// output reading without the GUI, for scripts and black-box tests.

#include "cli/CliCommand.h"

int main(int argc, char** argv) {
    return tervan::cli::RunCommandLine(argc, argv);
}
