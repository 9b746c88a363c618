#pragma once

#include "model/WireDrawing.h"
#include "platform/Types.h"

#include <QPoint>

#include <cstdint>
#include <functional>

namespace tervan {

class TEditorWindow;
class TSchematicObject;

// The buttons of a mouse event and the keys held with it.
struct TMouseKeys {
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

// The mouse and key state machine of one editor window: selecting by click,
// Ctrl+click and the four rectangle modes, moving, rotating and mirroring the
// selection, drawing wires, placing library entries, and the double click
// that opens an object's properties. It keeps the window's TEditState and
// status lines in step with every event; each handler draws through the
// window's device and asks the window to repaint what it changed.
class TMouseModes {
public:
    explicit TMouseModes(TEditorWindow& window);

    // Positions are in device pixels of the client area.
    void LeftButtonDown(QPoint at, TMouseKeys keys);
    void LeftButtonUp(QPoint at);
    void LeftDoubleClick(QPoint at);
    // A right double click is handled as a right button down.
    void RightButtonDown(QPoint at);
    void RightButtonUp(QPoint at);
    void MouseMove(QPoint at);
    // Space and the scroll keys; false for a key it does not handle.
    bool KeyDown(int key);

    // "PlaceKomp": the component menu's command 201 ... 299.
    void PlaceKomp(std::uint16_t command);

    // The Rotate and Mirror operations of the commands and the gestures;
    // false when the selection is not a complete group (after the beep and
    // the two lines).
    bool Rotate();
    bool Mirror();

    // What a double click on a component, meter or subcircuit opens. Until
    // one is given, such a double click beeps as on empty space.
    using TOpenProperties = std::function<void(TSchematicObject&)>;
    void SetOpenProperties(TOpenProperties open) { openProperties_ = std::move(open); }

    // Which subcircuit to place: the modal subcircuit type dialog in the
    // program; tests give their own. An empty name cancels.
    using TChooseSubcircuit = std::function<std::string()>;
    void SetChooseSubcircuit(TChooseSubcircuit choose) { chooseSubcircuit_ = std::move(choose); }

    const TWireDrawing& Wire() const { return wire_; }

private:
    void MoveSelectionBy(int dx, int dy);
    void MarkRectangle(TPoint corner);
    void CommitRectangle();
    void StartWire(TPoint at);
    void FollowWire(TPoint& at);
    void FinishWire(TPoint at);
    void EndGesture();

    TEditorWindow& window_;
    TWireDrawing wire_;
    TOpenProperties openProperties_;
    TChooseSubcircuit chooseSubcircuit_;
};

} // namespace tervan
