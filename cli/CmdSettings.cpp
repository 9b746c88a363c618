#include "cli/CliCommand.h"
#include "cli/SettingsJson.h"

namespace tervan::cli {

namespace {

// settings: the settings as read at start-up. Their boxes are start-up
// reports, not failures of this command.
int RunSettings(CliContext& context) {
    if (!context.args.empty())
        return kExitUsage;
    PrintJson(SettingsJson(Settings));
    return kExitOk;
}

const CommandRegistration registration("settings", "settings", RunSettings);

} // namespace

} // namespace tervan::cli
