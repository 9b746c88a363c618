#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tervan::cli {

// What a command gets: its own arguments (after the command name).
struct CliContext {
    std::vector<std::string> args;
};

// Exit statuses of tervan-cli.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1; // a box reported a failure of the command
constexpr int kExitUsage = 2;

using CommandFunction = int (*)(CliContext&);

// Whether a command needs the component library: one that reads only output
// or header files starts without loading it.
enum class LibraryUse { Load, None };

struct CliCommand {
    std::string name;
    std::string usage; // one line, e.g. "library"
    CommandFunction run;
    LibraryUse library = LibraryUse::Load;
    // Set for a command that draws with Qt: tervan-cli runs this executable of
    // its own directory with the same arguments, so that no other command
    // pays for loading Qt.
    std::string executable;
};

// The registered commands. Each Cmd*.cpp of cli/ registers its command with a
// namespace-scope CommandRegistration; the sources are compiled into the
// executable itself, so no registration is dropped by the linker.
std::vector<CliCommand>& Commands();

struct CommandRegistration {
    CommandRegistration(std::string name, std::string usage, CommandFunction run,
                        LibraryUse library = LibraryUse::Load) {
        Commands().push_back({std::move(name), std::move(usage), run, library, {}});
    }
    // A command tervan-cli hands to the executable that holds it.
    CommandRegistration(std::string name, std::string usage, std::string executable) {
        Commands().push_back(
            {std::move(name), std::move(usage), nullptr, LibraryUse::None, std::move(executable)});
    }
};

// Keeps what a command built (a design of thousands of objects) until the
// process ends, which frees it far faster than its destructors would.
void KeepUntilExit(std::shared_ptr<void> object);

// Options, the command, its settings and library: the whole of a main.
int RunCommandLine(int argc, char** argv);

} // namespace tervan::cli
