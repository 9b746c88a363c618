#pragma once

#include "platform/Types.h"

#include <cstdint>

namespace tervan {

class TDrawDevice;

// What the model needs of the editor that shows its design. Headless (no
// editor attached) every hook does nothing and the rotation step is the
// ANGLE setting.
class TViewHooks {
public:
    virtual ~TViewHooks() = default;
    // The device for drawing that happens outside a gesture's own device: a
    // node erasing its dot while it is destroyed.
    virtual TDrawDevice& Device();
    // Asks the view to repaint a logical rectangle (the spot of a destroyed node).
    virtual void RepaintRect(const TRect& rect);
    // The step by which Rotate turns objects, in degrees.
    virtual std::int16_t RotationStep() const;
};

// The hooks of a design without an editor.
TViewHooks& NullViewHooks();

} // namespace tervan
