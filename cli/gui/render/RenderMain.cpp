// tervan-render: the drawings of tervan-cli export, made offscreen with the
// editor's own export code. A program of its own because it links Qt, which
// tervan-cli never does. Every box goes to stderr as one line; status 0 when
// written, 1 after a failure box, 2 for a usage error.

#include "editor/PrintSettings.h"
#include "editor/SchematicExport.h"
#include "library/LibraryLoader.h"
#include "platform/MessageService.h"
#include "shell/ProgramDirectory.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"
#include "simulation/DesignDocument.h"

#include <QGuiApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fputs("usage: tervan-render [--program-dir DIR] export DESIGN.gef OUT.(pdf|svg|png)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace tervan;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::string> programDir;
    if (args.size() >= 2 && args[0] == "--program-dir") {
        programDir = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.size() != 3 || args[0] != "export")
        return Usage();
    const std::optional<TSchematicFormat> format = TSchematicExport::FormatOf(args[2]);
    if (!format) {
        std::fprintf(stderr, "tervan-render: %s: the name must end in .pdf, .svg or .png\n",
                     args[2].c_str());
        return Usage();
    }
    // No display is needed: fonts and painting work offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    StderrMessageSink sink;
    ScopedMessageSink installed(sink);
    InitialiseSettings(DetermineProgramDir(programDir));
    LoadComponentLibrary();
    int status = 0;
    {
        TDesignDocument document;
        const int read = document.Read(args[1]);
        if (read != dfOk) {
            ShowDesignReadError(read);
            status = 1;
        } else {
            document.Design.FileName = args[1];
            status = TSchematicExport::Write(document.Design, TPrintSettings::AllObjects, *format,
                                             args[2])
                         ? 0
                         : 1;
        }
    }
    ReleaseComponentLibrary();
    return status;
}
