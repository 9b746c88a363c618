#include "cli/CliCommand.h"
#include "platform/MessageService.h"
#include "shell/Settings.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tervan::cli {

namespace {

// export DESIGN.gef OUT.(pdf|svg|png): the schematic as the editor's Export
// draws it. Drawing needs Qt, which tervan-cli never links: the command hands
// over to tervan-render, installed beside it, with the same program
// directory; its output and status are the command's.
int Run(CliContext& context) {
    if (context.args.size() != 2 || context.args[0].starts_with("-") ||
        context.args[1].starts_with("-"))
        return kExitUsage;
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::string renderer = (self.parent_path() / "tervan-render").string();
    std::vector<std::string> args = {renderer, "--program-dir", Settings.ProgramDir,
                                     "export", context.args[0], context.args[1]};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    execv(renderer.c_str(), argv.data());
    ShowMessage("Export error",
                "The drawing program " + renderer + " cannot be started (" + std::strerror(errno) +
                    ").\rInstall tervan-render beside tervan-cli.",
                MsgIcon::Exclamation, MsgButtons::Ok);
    return kExitFailure;
}

const CommandRegistration reg{"export", "export DESIGN.gef OUT.(pdf|svg|png)", &Run,
                              LibraryUse::None};

} // namespace

} // namespace tervan::cli
