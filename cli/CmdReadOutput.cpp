#include "cli/CliCommand.h"
#include "cli/OutputTable.h"
#include "shell/HeaderFile.h"
#include "shell/Settings.h"

namespace tervan::cli {

namespace {

// read-output FILE [--header HDR] [--csv]: reads a simulator output file by
// the header file (default: the settings' header layout) and prints its table.
int Run(CliContext& context) {
    std::string file;
    std::optional<std::string> headerFile;
    TTableFormat format = TTableFormat::Tabs;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--header") {
            if (i + 1 >= args.size() || headerFile)
                return kExitUsage;
            headerFile = args[++i];
        } else if (args[i] == "--csv") {
            format = TTableFormat::Csv;
        } else if (file.empty() && !args[i].starts_with("-")) {
            file = args[i];
        } else {
            return kExitUsage;
        }
    }
    if (file.empty())
        return kExitUsage;
    THeaderInfo header = Settings.HeaderInfo;
    if (headerFile && !ReadHeaderFile(header, *headerFile))
        return kExitFailure;
    return PrintOutputTable(file, header, format);
}

const CommandRegistration reg{"read-output", "read-output FILE [--header HDR] [--csv]", &Run,
                              LibraryUse::None};

} // namespace

} // namespace tervan::cli
