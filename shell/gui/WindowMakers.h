#pragma once

#include <functional>
#include <istream>
#include <string>

class QWidget;

namespace tervan {

class TDivuzFrame;

// The frame creates windows whose libraries build on this one (editor, graph
// and text windows, the settings dialogs, the help viewer). Those libraries
// register their makers here at start-up, so the shell never links them. A
// maker returns the new window, not yet shown, or null when it failed (having
// shown its own message). An unregistered maker opens nothing.
struct TWindowMakers {
    // A new editor window on an empty design with the running number.
    std::function<QWidget*(TDivuzFrame&, int number)> NewEditor;
    // An editor window on a design read from the open stream; null when the
    // reader failed (it has shown its message).
    std::function<QWidget*(TDivuzFrame&, std::istream& stream, const std::string& path)> OpenEditor;
    std::function<QWidget*(TDivuzFrame&, const std::string& path)> OpenGraph;
    std::function<QWidget*(TDivuzFrame&, const std::string& path)> OpenText;

    // The frame's modeless settings dialogs (the frame shows them).
    std::function<QWidget*(TDivuzFrame&)> SettingsDialog;
    std::function<QWidget*(TDivuzFrame&, const std::string& headerFile)> PostprocessorDialog;

    // Opens the help file at a context number for a window.
    std::function<void(QWidget* window, const std::string& helpFile, int context)> ShowHelp;
};

// The one registry of the program.
TWindowMakers& WindowMakers();

} // namespace tervan
