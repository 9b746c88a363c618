// tervan-draw: the commands of tervan-cli that draw pictures with Qt, run by
// tervan-cli with its own arguments.

#include "cli/CliCommand.h"

int main(int argc, char** argv) {
    return tervan::cli::RunCommandLine(argc, argv);
}
