// make-examples: writes the example designs into a directory, with the
// settings and component library of a program directory.
//
//   make-examples [--program-dir DIR] OUTPUT-DIR

#include "library/LibraryLoader.h"
#include "platform/Environment.h"
#include "platform/MessageService.h"
#include "shell/SettingsReader.h"
#include "simulation/examples/ExampleDesigns.h"

#include <cstdio>
#include <string>

// Runs the steps in a fixed order: arguments, message sink, settings, library, examples, release.
// It returns 2 for a bad command line, 1 when writing fails and 0 otherwise.
int main(int argc, char** argv) {
    std::string programDir = tervan::ExecutableDirectory();
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A "--program-dir" without a value after it fails this test and, as it starts with a
        // dash, ends in the usage text. A second output directory does the same.
        if (arg == "--program-dir" && i + 1 < argc)
            programDir = argv[++i];
        else if (output.empty() && !arg.starts_with("-"))
            output = arg;
        else
            output.clear(), i = argc;
    }
    if (output.empty()) {
        std::fputs("usage: make-examples [--program-dir DIR] OUTPUT-DIR\n", stderr);
        return 2;
    }
    // Installed before the settings and the library are loaded, so that messages from those steps
    // already reach this sink.
    tervan::StderrMessageSink sink;
    tervan::ScopedMessageSink installed(sink);
    tervan::InitialiseSettings(programDir);
    tervan::LoadComponentLibrary();
    const bool ok = tervan::WriteExampleDesigns(output);
    tervan::ReleaseComponentLibrary();
    return ok ? 0 : 1;
}
