#pragma once

#include <optional>
#include <string>

namespace tervan {

class TDivuzFrame;
class TGraphWindow;

// Opens a graph window on an output file in the frame and shows it (the
// file's table read by the current header layout); the caption is the file
// name unless one is given. Returns the window, which the frame owns.
TGraphWindow* OpenGraphWindow(TDivuzFrame& frame, const std::string& path,
                              std::optional<std::string> caption = std::nullopt);

// Registers the graph window and the postprocessor settings dialog with the
// frame's window makers: output files open in graph windows.
void RegisterGraphWindows();

} // namespace tervan
