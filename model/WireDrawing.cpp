/*
 * Draws a new connection interactively as two legs meeting at a corner. Start builds the start
 * node, the corner, the loose end and both legs, and keeps the second leg in current_. Follow
 * drags that leg with the pointer, FlipCorner exchanges the directions of the legs, and Finish
 * connects the loose end and clears current_. While current_ is null no drawing is under way, and
 * these three calls do nothing.
 */
#include "model/WireDrawing.h"

#include "model/Design.h"
#include "model/Node.h"
#include "model/Wire.h"

#include <cstdlib>

namespace tervan {

bool TWireDrawing::Start(TDrawDevice& device, const TRect& clip, TPoint anchor, TPoint point,
                         int tolerance) {
    // Two legs, and perhaps a split of the wire it starts on; three nodes.
    if (!design_.HasRoom(3, 3))
        return false;
    TDesign::TBatch batch(design_);
    design_.SelectedCount = 2;
    TNode* start = design_.StartNodeAt(anchor, tolerance);
    if (!start)
        return false;
    start->Draw(device, clip);
    TNode* loose = TNode::Create(design_, point, start->Number);
    loose->Flags |= ofFloating;
    TPoint cornerAt;
    std::int16_t firstAngle;
    // The first leg runs along the longer distance; a tie makes it vertical. From anchor (10,10)
    // to point (60,30), 50 exceeds 20, so the corner is (60,10) and the first leg is horizontal.
    if (std::abs(point.X - anchor.X) > std::abs(point.Y - anchor.Y)) {
        cornerAt = {point.X, anchor.Y};
        firstAngle = 0;
    } else {
        cornerAt = {anchor.X, point.Y};
        firstAngle = 90;
    }
    TNode* corner = TNode::Create(design_, cornerAt, start->Number);
    TWire* first = TWire::Create(design_, start->Number, firstAngle, start, corner);
    first->Flags |= ofFloating;
    first->State = osNormal;
    first->Draw(device, clip);
    // The corner is passed first and the loose end second; Finish relies on this order when it
    // reads Node1 and Node2.
    TWire* second = TWire::Create(design_, start->Number,
                                  static_cast<std::int16_t>(90 - firstAngle), corner, loose);
    second->Flags |= ofFloating;
    second->Draw(device, clip);
    current_ = second;
    return true;
}

void TWireDrawing::Follow(TDrawDevice& device, const TRect& clip, TPoint& point, TPoint lastPoint,
                          int tolerance, TRect& repaint) {
    if (!current_)
        return;
    TDesign::TBatch batch(design_);
    // The wire's own corner is no place to snap to: the end could never
    // come near it.
    design_.FindConnectionAt(point, tolerance, Corner());
    // Measured after the search above, which may have snapped the point, so the end lands on the
    // connection. The caller sees the snapped point too, through the reference.
    int dx = point.X - lastPoint.X;
    int dy = point.Y - lastPoint.Y;
    // Taken before and after the move, so the repaint area holds both positions of the leg.
    current_->GetBounds(repaint);
    current_->Move(device, clip, dx, dy);
    current_->Node1->Move(device, clip, dx, dy);
    current_->Node2->Move(device, clip, dx, dy);
    current_->GetBounds(repaint);
}

// The corner holds both legs while the loose end holds one, so a Node1 with a single attachment is
// the loose end. Needs a non-null current_.
TNode* TWireDrawing::Corner() const {
    TNode* corner = current_->Node1;
    if (corner->Attached.size() == 1)
        corner = current_->Node2;
    return corner;
}

void TWireDrawing::FlipCorner(TDrawDevice& device, const TRect& clip) {
    if (!current_)
        return;
    TDesign::TBatch batch(design_);
    TNode* corner = Corner();
    TSchematicObject* first = nullptr;
    for (TSchematicObject* object : corner->Attached) {
        if (object != current_ && object->Kind() == okWire)
            first = object;
    }
    if (!first)
        return;
    first->Angle = first->Angle == 90 ? 0 : 90;
    current_->Angle = current_->Angle == 90 ? 0 : 90;
    // Only the angles have changed so far; the rest is left to the corner's Move, called with zero
    // distance.
    corner->Move(device, clip, 0, 0);
}

void TWireDrawing::Finish(TDrawDevice& device, const TRect& clip, TPoint point, int tolerance) {
    if (!current_)
        return;
    TDesign::TBatch batch(design_);
    TWire* wire = current_;
    current_ = nullptr;
    TNode* corner = wire->Node1;
    TNode* loose = wire->Node2;

    TSchematicObject* at = design_.FindConnectionAt(point, tolerance, corner);
    int found = -1;
    if (at)
        found = at->Kind() == okNode ? static_cast<TNode*>(at)->Number
                                     : static_cast<TWire*>(at)->Number;
    // Ending on a wire splits it; without room the end stays loose.
    bool attach = !(at && at->Kind() == okWire && !design_.HasRoom(1, 1));
    // With -1 no net is passed for joining, matching an end that stays loose.
    if (!attach)
        found = -1;
    design_.JoinNets(found, wire->Number);
    if (TNode* target = attach ? design_.ConnectWireEnd(point, tolerance, corner) : nullptr) {
        // This may free the loose node, so loose is set to the target before its flags are cleared
        // and it is drawn. RedimNode then pulls the wire's end onto the target's position.
        wire->ChangeConnect(loose, target);
        wire->RedimNode(device, target);
        loose = target;
    }
    wire->Flags &= static_cast<std::uint16_t>(~ofFloating);
    corner->Flags &= static_cast<std::uint16_t>(~ofFloating);
    loose->Flags &= static_cast<std::uint16_t>(~ofFloating);
    if (!corner->Attached.empty())
        corner->Attached.front()->Flags &= static_cast<std::uint16_t>(~ofFloating);
    loose->Draw(device, clip);
    if (design_.SelectedCount != 0)
        design_.CleanUp();
}

} // namespace tervan
