#include "cli/CliCommand.h"
#include "cli/DrawCommands.h"
#include "editor/PrintSettings.h"
#include "editor/SchematicExport.h"
#include "platform/MessageService.h"
#include "simulation/DesignDocument.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>

namespace tervan::cli {

namespace {

// export DESIGN.gef OUT.(pdf|svg|png): the schematic as the editor's Export
// draws it (the whole design), made offscreen with the editor's own export
// code.
int Run(CliContext& context) {
    const auto& args = context.args;
    if (args.size() != 2 || args[0].starts_with("-") || args[1].starts_with("-"))
        return kExitUsage;
    const std::optional<TSchematicFormat> format = TSchematicExport::FormatOf(args[1]);
    if (!format) {
        std::fprintf(stderr, "tervan-cli: %s: the name must end in .pdf, .svg or .png\n",
                     args[1].c_str());
        return kExitUsage;
    }
    // No display is needed: fonts and painting work offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "tervan-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    TDesignDocument document;
    const int read = document.Read(args[0]);
    if (read != dfOk) {
        ShowDesignReadError(read);
        return kExitFailure;
    }
    document.Design.FileName = args[0];
    return TSchematicExport::Write(document.Design, TPrintSettings::AllObjects, *format, args[1])
               ? kExitOk
               : kExitFailure;
}

const CommandRegistration reg{"export", kExportUsage, &Run};

} // namespace

} // namespace tervan::cli
