// The command line shared by tervan-cli and tervan-draw: options, the command's
// lookup, settings and library, usage. Every box goes to stderr as one line.

#include "cli/CliCommand.h"
#include "cli/SettingsJson.h"
#include "library/LibraryLoader.h"
#include "platform/MessageService.h"
#include "shell/ProgramDirectory.h"
#include "shell/RunError.h"
#include "shell/SearchFile.h"
#include "shell/SettingsReader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace tervan::cli {

// The function-local static is built on the first call, so a registration in any source file can
// use the list before main, whatever order the files' static objects are initialised in.
std::vector<CliCommand>& Commands() {
    // Room for every command: the registrations before main never regrow it.
    static std::vector<CliCommand> commands = [] {
        std::vector<CliCommand> room;
        room.reserve(16);
        return room;
    }();
    return commands;
}

namespace {

std::vector<std::shared_ptr<void>>& Kept() {
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}

} // namespace

// The shared_ptr<void> keeps the deleter of the object's real type, so one list can own objects of
// different kinds. A list that is not empty also changes how RunCommandLine ends the process.
void KeepUntilExit(std::shared_ptr<void> object) {
    Kept().push_back(std::move(object));
}

void PrintJson(const nlohmann::ordered_json& value) {
    // With the default strict handler, dump would throw on invalid UTF-8 instead of printing.
    std::string text = value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
}

namespace {

void PrintUsage(std::FILE* to) {
    // A copy is sorted, because the registry's own order depends on the order of static
    // initialisation across source files.
    std::vector<CliCommand> commands = Commands();
    std::sort(commands.begin(), commands.end(),
              [](const CliCommand& a, const CliCommand& b) { return a.name < b.name; });
    std::string text = "usage: tervan-cli [--program-dir DIR] COMMAND [ARGS]\n"
                       "       tervan-cli --help\n\ncommands:\n";
    for (const auto& c : commands) {
        text += "  ";
        text += c.usage;
        text += '\n';
    }
    std::fputs(text.c_str(), to);
}

// An empty message prints the usage alone, for a command that returned kExitUsage itself.
int UsageError(const std::string& message) {
    if (!message.empty())
        std::fprintf(stderr, "tervan-cli: %s\n", message.c_str());
    PrintUsage(stderr);
    return kExitUsage;
}

// Runs a command that lives in a sibling executable (one that links the drawing
// libraries, which tervan-cli does not load) with this process's own arguments.
int RunElsewhere(const CliCommand& command, char** argv) {
    std::error_code error;
    // The link names the running binary itself, where argv[0] may be a bare name found through
    // PATH.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string program = (self.parent_path() / command.executable).string();
    // length counts up to the null pointer that ends argv. That terminator is not copied, so it is
    // added again below for execv, after the first argument has been replaced by the sibling's
    // path.
    std::vector<char*> args(argv, argv + std::char_traits<char*>::length(argv));
    args.front() = const_cast<char*>(program.c_str());
    args.push_back(nullptr);
    ::execv(program.c_str(), args.data());
    // execv returns only when it fails, so from here on errno holds the reason.
    std::fprintf(stderr,
                 "tervan-cli: cannot start %s for the %s command (%s); install it next to "
                 "tervan-cli\n",
                 program.c_str(), std::string(command.name).c_str(), std::strerror(errno));
    return kExitFailure;
}

// Handles the program's options, finds the command, and then either hands over to a sibling
// executable or sets up messages, settings and library around the command's run. Each mistake in
// the options or the command name ends in the usage text before any settings are read.
int Run(const std::vector<std::string>& args, char** argv) {
    std::optional<std::string> programDir;
    std::size_t i = 0;
    // Options count only before the command name; the loop stops at the first argument without a
    // dash. With "--program-dir /x netlist a.gef" it ends at i = 2, and "a.gef" is left for the
    // command.
    for (; i < args.size() && args[i].starts_with("-"); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            PrintUsage(stdout);
            return kExitOk;
        }
        if (a == "--program-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return UsageError("--program-dir needs a directory");
            programDir = args[++i];
        } else if (a.starts_with("--program-dir=") && a.size() > 14) {
            // The prefix is 14 characters long. With nothing after the equals sign the argument is
            // reported as an unknown option.
            programDir = a.substr(14);
        } else {
            return UsageError("unknown option " + a);
        }
    }
    if (i >= args.size())
        return UsageError("no command given");
    const std::string& name = args[i];
    auto command = std::find_if(Commands().begin(), Commands().end(),
                                [&name](const CliCommand& c) { return c.name == name; });
    if (command == Commands().end())
        return UsageError("unknown command " + name);
    // Done before the settings are read: the sibling gets the original arguments, --program-dir
    // included, and starts from them afresh.
    if (!command->executable.empty())
        return RunElsewhere(*command, argv);

    // Installed ahead of the settings and the library, so that boxes raised while those load go to
    // it too.
    StderrMessageSink sink;
    ScopedMessageSink installed(sink);
    // The settings file is read once for the settings and the library, and
    // the files they both name are looked for once.
    const TSearchFileScope searches;
    const ProfileFile ini = InitialiseSettings(DetermineProgramDir(programDir));
    const bool library = command->library == LibraryUse::Load;
    if (library)
        LoadComponentLibrary(ini);

    CliContext context{
        std::vector<std::string>(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end())};
    int status = command->run(context);
    // Released only after the command has returned, since commands read the library while they
    // run.
    if (library)
        ReleaseComponentLibrary();
    if (status == kExitUsage)
        return UsageError("");
    return status;
}

} // namespace

} // namespace tervan::cli

int tervan::cli::RunCommandLine(int argc, char** argv) {
    tervan::InstallRunErrorHandler();
    try {
        const int status = Run(std::vector<std::string>(argv + 1, argv + argc), argv);
        if (!Kept().empty()) {
            // _Exit flushes no stdio buffers and runs no destructors or exit handlers, so output
            // still buffered would be lost without this. A sanitized build takes the normal return
            // below instead, and the kept objects are freed with their static list.
            std::fflush(nullptr);
#ifndef TERVAN_SANITIZED
            // What the commands kept goes with the process, unfreed.
            std::_Exit(status);
#endif
        }
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tervan-cli: %s\n", e.what());
        return tervan::cli::kExitFailure;
    }
}
