#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace tervan {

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

// The editing state of one editor window.
struct TEditState {
    TEditMode Mode = emReady;
    TPoint LastPoint;
    TPoint Anchor; // where the current gesture started
    TWire* CurrentWire = nullptr;
    bool InHandler = false;
};

} // namespace tervan
