/*
 * Registers plot and export with only an executable name, so that RunElsewhere starts them.
 */
#include "cli/DrawCommands.h"
#include "cli/CliCommand.h"

namespace tervan::cli {

namespace {

const CommandRegistration plot{"plot", kPlotUsage, kDrawExecutable};
const CommandRegistration exportCommand{"export", kExportUsage, kDrawExecutable};

} // namespace

} // namespace tervan::cli
