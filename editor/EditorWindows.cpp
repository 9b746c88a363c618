#include "editor/EditorWindows.h"

#include "editor/EditorWindow.h"
#include "model/CopyBuffer.h"
#include "shell/gui/WindowMakers.h"
#include "simulation/gui/ProgressDialog.h"
#include "simulation/gui/SimulationRuns.h"

namespace tervan {

void RegisterEditorWindows() {
    // Start simulation: the conversion shows its progress dialog, the written
    // netlist runs in a simulation dialog of its own.
    EditorProgress() = [](TEditorWindow& window) { return ProgressDialogFactory(&window); };
    EditorSimulation() = [](TEditorWindow& window, const std::string& netlist) {
        StartSimulationRun(&window, netlist, &window.Design());
    };
    TWindowMakers& makers = WindowMakers();
    makers.NewEditor = [](TDivuzFrame& frame, int number) -> QWidget* {
        return new TEditorWindow(&frame, number);
    };
    makers.OpenEditor = [](TDivuzFrame& frame, std::istream& stream,
                           const std::string& path) -> QWidget* {
        auto* window = new TEditorWindow(&frame, stream, path);
        if (window->LoadStatus() != 0) {
            delete window; // discarded unseen; the reader has shown its box
            return nullptr;
        }
        return window;
    };
}

TCopyBuffer& EditorCopyBuffer() {
    static TCopyBuffer buffer;
    return buffer;
}

} // namespace tervan
