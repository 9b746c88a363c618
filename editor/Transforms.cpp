// Rotating and mirroring the selection, for the gestures and the commands.
#include "editor/EditorWindow.h"
#include "editor/MouseModes.h"
#include "model/Design.h"
#include "model/Geometry.h"
#include "platform/Beep.h"

namespace tervan {

namespace {

constexpr const char* SameStatusLine =
    "This means : all objects that are connected must have the same selection status!";

// True means refused, after a beep and an explanation in the status lines. Callers ask before
// changing the mode or the modified mark, so a refusal leaves both as they were.
bool RefuseIncompleteGroup(TEditorWindow& window, const char* line) {
    if (window.Design().IsCompleteGroup())
        return false;
    Beep();
    window.ShowLines(line, SameStatusLine);
    return true;
}

} // namespace

// Unlike Mirror, this accepts any current mode, and on success it leaves the editor in emMoving
// whatever the mode was before.
bool TMouseModes::Rotate() {
    if (RefuseIncompleteGroup(window_,
                              "You can only rotate when a complete group of objects are selected."))
        return false;
    TEditState& state = window_.EditState();
    TDesign& design = window_.Design();
    // The mode must be set before ShowStatus, which composes its lines from it.
    state.Mode = emRotating;
    window_.SetModified(true);
    window_.ShowStatus();
    TRect bounds{};
    {
        TDrawDevice& device = window_.BeginDrawing();
        design.RotateSelection(device, window_.ClientClip(), bounds);
        window_.EndDrawing();
    }
    AddArea(bounds, design.TakeChangedArea());
    // Painting starts after EndDrawing has closed the drawing block, and is skipped when nothing
    // changed.
    if (!bounds.IsEmpty())
        window_.StartIncrementalPaint(bounds);
    state.Mode = emMoving;
    return true;
}

bool TMouseModes::Mirror() {
    TEditState& state = window_.EditState();
    // Tested before the group check, so a call during another mode fails silently, without beep or
    // message.
    if (state.Mode != emReady)
        return false;
    if (RefuseIncompleteGroup(window_,
                              "You can only mirror when a complete group of objects are selected."))
        return false;
    TDesign& design = window_.Design();
    window_.SetModified(true);
    state.Mode = emMirroring;
    TRect bounds{};
    {
        TDrawDevice& device = window_.BeginDrawing();
        design.MirrorSelection(device, window_.ClientClip(), bounds);
        window_.EndDrawing();
    }
    state.Mode = emReady;
    AddArea(bounds, design.TakeChangedArea());
    if (!bounds.IsEmpty())
        window_.StartIncrementalPaint(bounds);
    return true;
}

} // namespace tervan
