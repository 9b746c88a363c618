#include "cli/CliCommand.h"
#include "cli/SettingsJson.h"
#include "platform/MessageService.h"
#include "shell/HeaderFile.h"

namespace tervan::cli {

namespace {

// header FILE: reads a header file (a name without "/" is the program
// directory's) and prints whether its signature matched and its fields.
int RunHeader(CliContext& context) {
    if (context.args.size() != 1)
        return kExitUsage;
    THeaderInfo info;
    bool signatureOk = false;
    int boxes = 0;
    {
        CountingMessageSink counter;
        signatureOk = ReadHeaderFile(info, context.args[0]);
        boxes = counter.Count();
    }
    nlohmann::ordered_json out;
    out["signatureOk"] = signatureOk;
    AddHeaderInfo(out, info);
    PrintJson(out);
    return boxes == 0 ? kExitOk : kExitFailure;
}

const CommandRegistration registration("header", "header FILE", RunHeader, LibraryUse::None);

} // namespace

} // namespace tervan::cli
