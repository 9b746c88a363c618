#pragma once

#include "platform/Types.h"

namespace tervan {

class TDesign;
class TDrawDevice;
class TNode;
class TWire;

// The wire gesture of the editor: a wire started at the press point with an
// automatic corner, whose loose end follows the mouse and is joined to the
// design when the button goes up. The two legs and the loose end are
// flagged floating while the gesture runs, so the snapping and joining
// searches pass over them. The tolerance passed is the snapping distance
// (twice the pick tolerance).
class TWireDrawing {
public:
    explicit TWireDrawing(TDesign& design) : design_(design) {}

    // The first mouse move after the press at anchor. False (nothing made,
    // the memory box shown) when the lists are full.
    bool Start(TDrawDevice& device, const TRect& clip, TPoint anchor, TPoint point, int tolerance);
    // A mouse move: point is snapped onto a connection within reach, the
    // wire follows from lastPoint; repaint is widened by the wire's old and
    // new bounds.
    void Follow(TDrawDevice& device, const TRect& clip, TPoint& point, TPoint lastPoint,
                int tolerance, TRect& repaint);
    // Space: the corner goes to the other side.
    void FlipCorner(TDrawDevice& device, const TRect& clip);
    // The button goes up at point: nets are joined, the loose end attached
    // to what lies there, the floating marks cleared and the design cleaned up.
    void Finish(TDrawDevice& device, const TRect& clip, TPoint point, int tolerance);

    bool Active() const { return current_ != nullptr; }
    // The second leg, whose far end follows the mouse.
    TWire* CurrentWire() const { return current_; }

private:
    TNode* Corner() const;

    TDesign& design_;
    TWire* current_ = nullptr;
};

} // namespace tervan
