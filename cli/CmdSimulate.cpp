#include "cli/CliCommand.h"
#include "cli/OutputTable.h"
#include "platform/ChildProcess.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/Settings.h"
#include "simulation/DesignDocument.h"
#include "simulation/NetlistConverter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace tervan::cli {

namespace {

// The directory of a program's path, where a run starts (the start directory
// of the classic program information file).
std::string StartDirectory(const std::string& program) {
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : program.substr(0, slash);
}

// Runs the simulator on the netlist and waits for it. Its console output goes
// to stderr, so that stdout carries only the table. False, with the reason on
// stderr, when it could not start or did not end with status 0. The
// simulator runs in a process group of its own and dies with this program;
// a SIGINT, SIGTERM or SIGHUP is passed on to it, and once it has ended this
// program ends by the same signal.
bool RunSimulator(const std::string& simulator, const std::string& netlist,
                  const std::string& output) {
    TChildLaunch launch;
    launch.Args = {simulator, netlist, output};
    launch.WorkDir = StartDirectory(simulator);
    launch.StdoutToStderr = true;
    std::fflush(stdout);
    const TChildResult run = RunChild(launch);
    if (run.StartError != 0) {
        std::fprintf(stderr, "tervan-cli: cannot start %s: %s\n", simulator.c_str(),
                     std::strerror(run.StartError));
        return false;
    }
    if (run.SignalReceived != 0) {
        std::fprintf(stderr, "tervan-cli: stopped; the simulator was stopped too\n");
        EndBySignal(run.SignalReceived);
    }
    const int status = run.Status;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFSIGNALED(status))
        std::fprintf(stderr, "tervan-cli: the simulator ended by signal %d\n", WTERMSIG(status));
    else
        std::fprintf(stderr, "tervan-cli: the simulator ended with status %d\n",
                     WEXITSTATUS(status));
    return false;
}

// simulate FILE.gef [--csv OUT]: netlists the design as Start simulation
// does, runs the simulator of the settings on the netlist and the output file
// (the netlist's name with the output extension), waits for it and prints the
// output's table as read-output does, or writes it to OUT as CSV. Both files
// stay next to the design.
int Run(CliContext& context) {
    std::string design;
    std::optional<std::string> csv;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--csv") {
            if (i + 1 >= args.size() || csv)
                return kExitUsage;
            csv = args[++i];
        } else if (design.empty() && !args[i].starts_with("-")) {
            design = args[i];
        } else {
            return kExitUsage;
        }
    }
    if (design.empty())
        return kExitUsage;
    if (!Settings.SimulatorPath) {
        std::fprintf(stderr,
                     "tervan-cli: no simulator: SIMULATOR in %s names none that "
                     "was found\n",
                     Settings.IniPath.c_str());
        return kExitFailure;
    }

    TDesignDocument doc;
    const int status = doc.Read(design);
    if (status != dfOk) {
        ShowDesignReadError(status);
        return kExitFailure;
    }
    doc.Design.FileName = design;
    const std::optional<std::string> written =
        WriteNetlist(doc.Design, doc.Analyses, NetlistPathFor(design));
    if (!written)
        return kExitFailure;
    const std::string netlist = AbsolutePath(*written);
    const std::string output = ReplaceExtension(netlist, Settings.OutputExt);
    if (output == netlist) {
        ShowMessage("Simulation Error",
                    "The output file would be the input file:\r" + netlist +
                        "\rChoose another output extension.",
                    MsgIcon::Stop, MsgButtons::Ok);
        return kExitFailure;
    }
    // An old output must not pass for the result of this run.
    if (std::remove(output.c_str()) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "tervan-cli: cannot remove the old %s: %s\n", output.c_str(),
                     std::strerror(errno));
        return kExitFailure;
    }
    if (!RunSimulator(*Settings.SimulatorPath, netlist, output))
        return kExitFailure;
    return PrintOutputTable(output, Settings.HeaderInfo,
                            csv ? TTableFormat::Csv : TTableFormat::Tabs, csv);
}

const CommandRegistration reg{"simulate", "simulate FILE.gef [--csv OUT]", &Run};

} // namespace

} // namespace tervan::cli
