#pragma once

namespace tervan {

class TCopyBuffer;

// Registers the editor window with the frame's window makers: New makes an
// empty design, Open reads a .gef stream (a failed read shows the reader's
// box and opens nothing).
void RegisterEditorWindows();

// The one copy buffer that every editor window shares, empty at start.
TCopyBuffer& EditorCopyBuffer();

} // namespace tervan
