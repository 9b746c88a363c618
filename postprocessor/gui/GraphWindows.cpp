/*
 * Ties the frame to the graph window and the settings dialog: a graph is opened directly, or
 * through makers stored in the shared WindowMakers() object, which hand back plain QWidget
 * pointers.
 */
#include "postprocessor/gui/GraphWindows.h"

#include "postprocessor/gui/GraphWindow.h"
#include "postprocessor/gui/PostprocDialog.h"
#include "shell/gui/DivuzFrame.h"
#include "shell/gui/WindowMakers.h"

namespace tervan {

TGraphWindow* OpenGraphWindow(TDivuzFrame& frame, const std::string& path,
                              std::optional<std::string> caption) {
    auto* window = new TGraphWindow(&frame, path, std::move(caption));
    frame.AddChild(window);
    return window;
}

void RegisterGraphWindows() {
    TWindowMakers& makers = WindowMakers();
    makers.OpenGraph = [](TDivuzFrame& frame, const std::string& path) -> QWidget* {
        return new TGraphWindow(&frame, path);
    };
    makers.PostprocessorDialog = [](TDivuzFrame& frame, const std::string& headerFile) -> QWidget* {
        // The frame serves twice, as Qt parent and as the owner told of the dialog's end.
        return new TPostprocDialog(&frame, &frame, headerFile);
    };
}

} // namespace tervan
