#include "cli/CliCommand.h"
#include "cli/DrawCommands.h"
#include "platform/MessageService.h"
#include "postprocessor/OutputReader.h"
#include "postprocessor/gui/GraphPicture.h"
#include "shell/Settings.h"

#include <QGuiApplication>

#include <cstdio>
#include <regex>

namespace tervan::cli {

namespace {

// plot OUTPUT-FILE OUT.(png|svg) [--size WxH] [--log]: draws the graphs of a
// simulator output file as a graph window shows them (every graph, the whole
// table) into a PNG or SVG file, off any screen.
int Run(CliContext& context) {
    std::string input, output;
    int width = 800, height = 500;
    bool linear = true;
    const auto& args = context.args;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::smatch size;
        if (args[i] == "--log") {
            linear = false;
        } else if (args[i] == "--size" && i + 1 < args.size() &&
                   std::regex_match(args[i + 1], size, std::regex("([0-9]{2,5})x([0-9]{2,5})"))) {
            width = std::stoi(size[1]);
            height = std::stoi(size[2]);
            ++i;
        } else if (input.empty() && !args[i].starts_with("-")) {
            input = args[i];
        } else if (output.empty() && !args[i].starts_with("-")) {
            output = args[i];
        } else {
            return kExitUsage;
        }
    }
    if (output.empty() || width > 16384 || height > 16384)
        return kExitUsage;

    TGraphData data;
    data.FileName = input;
    {
        CountingMessageSink boxes;
        if (!TOutputReader(data, Settings.HeaderInfo).ReadOutputFile()) {
            if (boxes.Count() == 0)
                std::fprintf(stderr, "tervan-cli: no table found in %s\n", input.c_str());
            return kExitFailure;
        }
    }
    // Qt draws the picture; no display is needed, nor used when there is one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own notes (a missing runtime directory and the like) are no
    // concern of a script; failures come as this program's messages.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "tervan-cli: %s\n", qPrintable(text));
    });
    int argc = 1;
    char name[] = "tervan-cli";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const TGraphPicture picture{linear, {}, width, height};
    return WriteGraphPicture(output, data, picture, PictureFormatOf(output)) ? kExitOk
                                                                             : kExitFailure;
}

const CommandRegistration reg{"plot", kPlotUsage, &Run, LibraryUse::None};

} // namespace

} // namespace tervan::cli
