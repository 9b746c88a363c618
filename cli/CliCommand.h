#pragma once

#include <memory>
#include <string>
#include <string_view>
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

// The texts are the registrations' literals: registering copies nothing
// before main.
struct CliCommand {
    std::string_view name;
    std::string_view usage; // one line, e.g. "library"
    CommandFunction run;
    LibraryUse library = LibraryUse::Load;
    // Set for a command that draws with Qt: tervan-cli runs this executable of
    // its own directory with the same arguments, so that no other command
    // pays for loading Qt.
    std::string_view executable;
};

// The registered commands. Each Cmd*.cpp of cli/ registers its command with a
// namespace-scope CommandRegistration; the sources are compiled into the
// executable itself, so no registration is dropped by the linker.
std::vector<CliCommand>& Commands();

// Takes texts that live as long as the program (literals).
struct CommandRegistration {
    CommandRegistration(std::string_view name, std::string_view usage, CommandFunction run,
                        LibraryUse library = LibraryUse::Load) {
        Commands().push_back({name, usage, run, library, {}});
    }
    // A command tervan-cli hands to the executable that holds it.
    CommandRegistration(std::string_view name, std::string_view usage,
                        std::string_view executable) {
        Commands().push_back({name, usage, nullptr, LibraryUse::None, executable});
    }
};

// Keeps what a command built (a design of thousands of objects) until the
// process ends, which frees it far faster than its destructors would.
void KeepUntilExit(std::shared_ptr<void> object);

// Options, the command, its settings and library: the whole of a main.
int RunCommandLine(int argc, char** argv);

} // namespace tervan::cli
