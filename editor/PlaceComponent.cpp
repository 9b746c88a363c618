// Placing a library entry from the component menu ("PlaceKomp").
#include "editor/EditorWindow.h"
#include "editor/MouseModes.h"
#include "editor/SubcircuitTypeDialog.h"
#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/Design.h"

namespace tervan {

// Places one library entry in the middle of the visible area, in steps whose order matters:
// everything that can refuse the command is checked first, then the old selection is dropped, and
// only then is the component placed.
void TMouseModes::PlaceKomp(std::uint16_t command) {
    TEditState& state = window_.EditState();
    if (state.Mode == emBusy || state.Mode == emDestroying || command < 201 || command > 299)
        return;
    // During a gesture the command is put off and this method is called again with the same
    // number, so all checks run afresh on the state of that moment.
    if (state.GestureRunning()) {
        state.RunWhenFree([this, command] { PlaceKomp(command); });
        return;
    }
    // Command 201 is entry 0 and 299 would be entry 98; numbers beyond the end of the library are
    // ignored.
    const std::size_t index = command - 201u;
    if (index >= ComponentLibrary.Count())
        return;
    TDesign& design = window_.Design();
    const bool subcircuit = index == TComponentLibrary::SubcircuitIndex;
    // The type of a subcircuit is not chosen yet, so room is asked for with no pins.
    const std::size_t pins = subcircuit ? 0 : ComponentLibrary.At(index).Symbol.NodePoints.size();
    if (!design.HasRoom(1, pins))
        return;

    // The centre of the client rectangle, its right and bottom edges
    // exclusive as the window system gives them.
    const TRect clip = window_.ClientClip();
    const TViewMapping mapping = window_.SetupMapping();
    const TPoint topLeft = mapping.ToLogical(QPoint(0, 0));
    const QSize size = window_.viewport()->size();
    const TPoint bottomRight = mapping.ToLogical(QPoint(size.width(), size.height()));
    const TPoint centre{static_cast<std::int16_t>((topLeft.X + bottomRight.X) / 2),
                        static_cast<std::int16_t>((topLeft.Y + bottomRight.Y) / 2)};
    {
        // Drawing ends here, before the choice of a subcircuit may open a modal dialog; it begins
        // again for the placing.
        TDrawDevice& device = window_.BeginDrawing();
        design.DeselectAll(device, clip);
        window_.EndDrawing();
    }
    TComponent* placed = nullptr;
    if (subcircuit) {
        const int number = design.TakeSubcircuitNumber();
        const std::string name =
            chooseSubcircuit_ ? chooseSubcircuit_() : RunSubcircuitTypeDialog(window_);
        // The selection is already gone when the choice is cancelled, so the edit items and the
        // status are still brought up to date.
        if (name.empty()) {
            window_.UpdateEditItems();
            window_.ShowStatus();
            return;
        }
        TDrawDevice& device = window_.BeginDrawing();
        placed = design.PlaceSubcircuit(name, number, centre, device, clip);
        window_.EndDrawing();
    } else {
        TDrawDevice& device = window_.BeginDrawing();
        placed = design.PlaceEntry(index, centre, device, clip);
        window_.EndDrawing();
    }
    window_.UpdateEditItems();
    if (placed)
        window_.SetModified(true);
    window_.ShowStatus();
    window_.ShowObjectCount();
}

} // namespace tervan
