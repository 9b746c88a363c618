#include "cli/CliCommand.h"

namespace tervan::cli {
std::vector<CliCommand>& Commands() {
    static std::vector<CliCommand> commands;
    return commands;
}
} // namespace tervan::cli

int main() { return tervan::cli::kExitUsage; }
