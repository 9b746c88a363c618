#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace tervan {

class TEditorWindow;
class TWire;

// The editing modes of an editor window; the mode also decides the two status
// lines of the information bar.
enum TEditMode : std::uint8_t {
    emReady = 0,
    emPickObject = 1,
    emMoving = 2,
    emPickSelected = 3,
    emPickAlt = 4,
    emArmOutsideBorder = 5,
    emArmOutside = 6,
    emArmInsideBorder = 7,
    emArmInside = 8,
    emRectOutsideBorder = 9,
    emRectOutside = 10,
    emRectInsideBorder = 11,
    emRectInside = 12,
    emWireArmed = 13,
    emWireDrawing = 14,
    emBusy = 15,
    emMirroring = 16,
    emRotating = 17,
    emDestroying = 18,
};

// The editing state of one editor window: the mode of the state machine and
// the points of the gesture running. The design's SelectedCount is the
// count of selected objects; the state reads it from there.
//
// While the wire gesture runs it holds objects of the design across mouse
// events, so nothing else may change the design then: changes from outside
// the gesture (a modeless dialog's result, a paste) go through RunWhenFree
// and wait until the gesture has ended.
struct TEditState {
    TEditMode Mode = emReady;
    TEditorWindow* Editor = nullptr;
    TPoint LastPoint; // of the previous mouse event handled
    TPoint Anchor;    // where the current gesture started
    // While a wire is drawn: its second leg, whose far end follows the mouse.
    TWire* CurrentWire = nullptr;
    bool InHandler = false; // set while a mouse move is being handled

    // Does a gesture hold objects of the design now?
    bool GestureRunning() const { return Mode == emWireDrawing; }
    // Runs the change now, or when the gesture has ended.
    void RunWhenFree(std::function<void()> change) {
        if (GestureRunning())
            held_.push_back(std::move(change));
        else
            change();
    }
    // Called by the gesture when it ends: the held changes run in order.
    void RunHeld() {
        std::vector<std::function<void()>> held = std::move(held_);
        held_.clear();
        for (auto& change : held)
            change();
    }
    bool HasHeld() const { return !held_.empty(); }

private:
    std::vector<std::function<void()>> held_;
};

} // namespace tervan
