#include "cli/CliCommand.h"
#include "model/DesignFile.h"
#include "model/ElementList.h"
#include "simulation/NetlistConverter.h"

#include <cstdio>
#include <memory>

namespace tervan::cli {

namespace {

// netlist FILE.gef [-o OUT]: converts the design as Start simulation does and
// prints the netlist's path: by default the design's path with the input
// extension. Status 1 after any failure box.
int Run(CliContext& context) {
    std::string design;
    std::string output;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            if (i + 1 >= args.size() || !output.empty())
                return kExitUsage;
            output = args[++i];
        } else if (design.empty() && !args[i].starts_with("-")) {
            design = args[i];
        } else {
            return kExitUsage;
        }
    }
    if (design.empty() || (output.empty() && args.size() > 1))
        return kExitUsage;

    // The converter needs the components only: no design objects are built.
    auto kept = std::make_shared<TElementList>();
    KeepUntilExit(kept);
    TElementList& elements = *kept;
    TAnalysisSettings analyses;
    const int status = ReadElementList(elements, analyses, design);
    if (status != dfOk) {
        ShowDesignReadError(status);
        return kExitFailure;
    }
    elements.FileName = design;
    const std::string path = output.empty() ? NetlistPathFor(design) : output;
    const std::optional<std::string> written = WriteNetlist(elements, analyses, path);
    if (!written)
        return kExitFailure;
    const std::string line = *written + '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    return kExitOk;
}

const CommandRegistration reg{"netlist", "netlist FILE.gef [-o OUT]", &Run};

} // namespace

} // namespace tervan::cli
