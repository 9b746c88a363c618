/*
 * Keeps a wire's end points, its node pointers and the nodes' lists of attached objects in step.
 * Create links a wire into all of them, ChangeConnect moves one end to another node, and Done
 * unlinks it before it is freed. Mirror, Rotate and Move change only the wire's own ends, so the
 * caller must bring the nodes along. Changes that redraw erase the old line first, while the old
 * coordinates are still known.
 */
#include "model/Wire.h"

#include "model/Design.h"
#include "model/DrawDevice.h"
#include "model/Geometry.h"
#include "model/Node.h"
#include "model/ViewHooks.h"
#include "platform/MessageService.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace tervan {

void ReportNil(const char* operation) {
    std::string text =
        std::string(operation) + " returned NIL\rPlease report this error to the author.";
    ShowMessage("Application Error", text, MsgIcon::Exclamation, MsgButtons::Ok);
}

TWire::TWire(TDesign& owner) : TSchematicObject(owner) {}

TWire* TWire::Create(TDesign& owner, std::uint16_t number, std::int16_t angle, TNode* first,
                     TNode* second) {
    // Checked before anything is attached, so a refusal leaves both nodes as they were.
    if (!first || !second || !owner.HasRoom(1))
        return nullptr;
    auto wire = std::make_unique<TWire>(owner);
    wire->Number = number;
    wire->Angle = angle;
    wire->End1 = first->Position;
    wire->Node1 = first;
    wire->End2 = second->Position;
    wire->Node2 = second;
    // The nodes get the raw pointer; it stays valid because handing the wire to Objects moves
    // ownership, not the object.
    first->Attach(wire.get());
    second->Attach(wire.get());
    TRect box{};
    wire->GetBounds(box);
    owner.AddChangedArea(box);
    return static_cast<TWire*>(owner.Objects.Append(std::move(wire)));
}

TNode* TWire::OtherNodeOrNull(const TNode* node) const {
    if (node == Node1)
        return Node2;
    if (node == Node2)
        return Node1;
    return nullptr;
}

TNode* TWire::GetOtherNode(const TNode* node) const {
    TNode* other = OtherNodeOrNull(node);
    if (!other)
        ReportNil("GetOtherNode");
    return other;
}

void TWire::PointFromConnect(TPoint& point, const TNode* node) const {
    if (node == Node1)
        point = End1;
    else if (node == Node2)
        point = End2;
    else
        ReportNil("PointFromConnect");
}

void TWire::PointFromOtherConnect(TPoint& point, const TNode* node) const {
    if (node == Node1)
        point = End2;
    else if (node == Node2)
        point = End1;
    else
        ReportNil("PointFromOtherConnect");
}

// Only the node pointer changes; the end point stays where it was. If the new node lies elsewhere,
// RedimNode or RedimNoDC must follow, as in TWireDrawing::Finish. MakeBend needs neither, because
// its new node has the old position.
void TWire::ChangeConnect(TNode* oldNode, TNode* newNode) {
    if (oldNode == newNode)
        return;
    TNode** end = nullptr;
    if (Node1 == oldNode)
        end = &Node1;
    else if (Node2 == oldNode)
        end = &Node2;
    if (!end || !newNode) {
        ShowMessage("Application Error",
                    "ChangeConnect returned NIL.\rPlease report this error to the author.",
                    MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    *end = newNode;
    // The end already points to the new node here, so the wire keeps no pointer to a freed one.
    // oldNode must not be used after this call.
    oldNode->Detach(this); // may free the old node
    newNode->Attach(this);
}

void TWire::RedimNode(TDrawDevice& device, const TNode* node) {
    if (node != Node1 && node != Node2) {
        ReportNil("RedimNode");
        return;
    }
    TRect clip{};
    GetBounds(clip);
    Erase(device, clip);
    RedimNoDC(node);
    Draw(device, clip);
}

void TWire::RedimNoDC(const TNode* node) {
    if (node != Node1 && node != Node2) {
        ReportNil("RedimNoDC");
        return;
    }
    TRect changed{};
    GetBounds(changed);
    if (node == Node1)
        End1 = node->Position;
    if (node == Node2)
        End2 = node->Position;
    // GetBounds adds to the box, so the changed area covers the line both before and after the
    // move.
    GetBounds(changed);
    Owner->AddChangedArea(changed);
}

// Both pointers are cleared before either Detach, since a node left empty is freed. A wire never
// attached has null nodes and passes through unchanged.
void TWire::Done() {
    TNode* first = Node1;
    TNode* second = Node2;
    Node1 = nullptr;
    Node2 = nullptr;
    if (first)
        first->Detach(this);
    if (second)
        second->Detach(this);
}

void TWire::Mirror(TDrawDevice& device, const TRect& clip, int axisX) {
    Erase(device, clip);
    // A wire at 30 degrees becomes 150; a horizontal one gives 180, which reduces to 0. With the
    // axis at 100, an end at x 30 goes to 170, computed in 64 bits so that doubling cannot
    // overflow before the clamp.
    Angle = ReduceWireAngle(180 - Angle);
    End1.X = ClampCoord(2LL * axisX - End1.X);
    End2.X = ClampCoord(2LL * axisX - End2.X);
    Draw(device, clip);
}

void TWire::Rotate(TDrawDevice& device, const TRect& clip, TPoint centre) {
    Erase(device, clip);
    int step = Owner->Hooks().RotationStep();
    // Each end is turned as an offset from the centre and then shifted back, by the same step that
    // is added to the angle below.
    for (TPoint* end : {&End1, &End2}) {
        TVector32 offset{end->X - centre.X, end->Y - centre.Y};
        RotateVector(offset, step);
        *end = {ClampCoord(static_cast<long long>(centre.X) + offset.X),
                ClampCoord(static_cast<long long>(centre.Y) + offset.Y)};
    }
    Angle = ReduceWireAngle(Angle + step);
    Draw(device, clip);
}

bool TWire::HitTest(TPoint point, int tolerance) const {
    return PointNearSegment(point, End1, End2, tolerance);
}

bool TWire::IntersectsRect(const TRect& r) const {
    return SegmentTouchesRect(End1, End2, r);
}

void TWire::Draw(TDrawDevice& device, const TRect& clip) {
    if (device.IsNull() || Owner->Closing || !IntersectsRect(clip))
        return;
    device.SetPen(StateColour(State));
    device.Line(End1, End2);
}

int TWire::NodeAt(TPoint& point, int tolerance) const {
    if (!HitTest(point, tolerance))
        return -1;
    if (Angle == 0) {
        point.Y = End1.Y;
    } else if (Angle == 90) {
        point.X = End1.X;
    } else if (End1.X != End2.X) {
        // On a sloped wire x is kept and y is interpolated: from (0,0) to (100,50), the point
        // (40,22) gives 2000 / 100 and snaps to y 20. The product is widened because two large
        // differences can exceed 32 bits.
        long long product = static_cast<long long>(point.X - End1.X) * (End2.Y - End1.Y);
        long double y = End1.Y + static_cast<long double>(product) / (End2.X - End1.X);
        point.Y = ClampCoord(std::llround(y));
    } else {
        // Both ends share one x although the angle is not 90; dividing by their difference would
        // be a division by zero.
        point.X = End1.X;
    }
    return Number;
}

void TWire::Move(TDrawDevice& device, const TRect& clip, int dx, int dy) {
    Erase(device, clip);
    End1 = Offset(End1, dx, dy);
    End2 = Offset(End2, dx, dy);
    Draw(device, clip);
}

void TWire::GetBounds(TRect& r) const {
    int left = std::min(End1.X, End2.X);
    int right = std::max(End1.X, End2.X);
    // Top is the larger y here. A horizontal or vertical wire would give a box without thickness,
    // so it is widened by one on both sides: (10,20) to (50,20) gives top 21 and bottom 19.
    int top = std::max(End1.Y, End2.Y);
    int bottom = std::min(End1.Y, End2.Y);
    if (Angle == 90) {
        --left;
        ++right;
    } else if (Angle == 0) {
        ++top;
        --bottom;
    }
    AddBounds(r, {ClampCoord(left), ClampCoord(top), ClampCoord(right), ClampCoord(bottom)});
}

void TWire::RenumberNode(std::uint16_t oldNumber, std::uint16_t newNumber) {
    if (Number == oldNumber)
        Number = newNumber;
}

void TWire::SetNodeNumber(const TNode* node, std::uint16_t number) {
    if (node == Node1 || node == Node2)
        Number = number;
}

TWire* MakeBend(TDrawDevice&, TWire* wire, TNode* node) {
    TDesign& design = *node->Owner;
    if (!design.HasRoom(1, 1))
        return nullptr;
    TNode* bend = TNode::Create(design, node->Position, node->Number);
    wire->ChangeConnect(node, bend);
    // The joint starts with zero length, so its direction cannot be read from its ends and is
    // passed in explicitly.
    TWire* joint = TWire::Create(design, node->Number, PerpendicularAngle(wire->Angle), node, bend);
    // The joint is born selected, but Create does not count it.
    design.CountSelected(1);
    return joint;
}

} // namespace tervan
