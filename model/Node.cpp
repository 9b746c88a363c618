/*
 * Keeps a net's connection point and the wires at it consistent while the selection around it is
 * transformed. The selected objects go first; Move, Rotate or Mirror then runs on the node, takes
 * its dot off the screen, finds the new position and stretches the attached wires to it. Move
 * chooses its rule from NodeState: a node between selected and unselected objects slides along a
 * wire's line, takes a wire with it or adds bends. Rules that reach a neighbouring node mark it
 * visited or leave it fit for its own turn, so that no node moves twice in a step. MoveAdds
 * predicts the bends, and its branches must stay in step with those of Move.
 */
#include "model/Node.h"

#include "model/Component.h"
#include "model/Design.h"
#include "model/DrawDevice.h"
#include "model/Geometry.h"
#include "model/ViewHooks.h"
#include "model/Wire.h"
#include "platform/Beep.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tervan {

TNode::TNode(TDesign& owner, TPoint position, std::uint16_t number)
    : TSchematicObject(owner), Position(position), Number(number) {
    State = osNormal;
}

TNode* TNode::Create(TDesign& owner, TPoint position, std::uint16_t number,
                     TSchematicObject* first) {
    // Null when the design has no room for one more node. The bend rules below ask HasRoom for
    // their whole need first and then use the result unchecked.
    if (!owner.HasRoom(0, 1))
        return nullptr;
    TNode* node = owner.Nodes.Append(std::make_unique<TNode>(owner, position, number));
    if (first)
        node->Attach(first);
    return node;
}

void TNode::Attach(TSchematicObject* object) {
    Attached.push_back(object);
}

void TNode::Detach(TSchematicObject* object) {
    auto it = std::find(Attached.begin(), Attached.end(), object);
    // An object that is not attached changes nothing, so such a call cannot remove the node from
    // the design.
    if (it == Attached.end())
        return;
    Attached.erase(it);
    if (Attached.empty())
        Owner->RemoveNode(this); // may free this node
}

// Any state but osSelected counts as unselected, osMarked included. A node without attachments
// reports asNoneSelected.
TAttachmentState TNode::NodeState() const {
    bool selected = false;
    bool other = false;
    for (const TSchematicObject* object : Attached) {
        if (object->State == osSelected)
            selected = true;
        else
            other = true;
    }
    if (selected && other)
        return asMixed;
    return selected ? asAllSelected : asNoneSelected;
}

TWire* TNode::NthWire(std::size_t n) const {
    for (TSchematicObject* object : Attached) {
        if (object->Kind() == okWire) {
            if (n == 0)
                return static_cast<TWire*>(object);
            --n;
        }
    }
    return nullptr;
}

bool TNode::Visited() const {
    // A mark holds only while it equals the design's current epoch, so a new epoch unmarks every
    // node without a walk over them.
    return visitMark_ == Owner->VisitEpoch();
}

void TNode::SetVisited() {
    visitMark_ = Owner->VisitEpoch();
}

void TNode::Done() {
    if (!Owner->Closing) {
        TRect spot = SquareAround(Position, 2);
        Owner->AddChangedArea(spot);
        // In osErasing, Draw paints white and skips its junction test, so the dot goes whatever is
        // attached.
        State = osErasing;
        Draw(Owner->Hooks().Device(), spot);
        Owner->Hooks().RepaintRect(spot);
    }
    Attached.clear();
}

bool TNode::HitTest(TPoint point, int tolerance) const {
    // The hit area is a square with its border included: with X at 100 and a tolerance of 3, X
    // from 97 to 103 hits.
    return std::abs(point.X - Position.X) <= tolerance &&
           std::abs(point.Y - Position.Y) <= tolerance;
}

bool TNode::IntersectsRect(const TRect& r) const {
    // Callers may pass Top above or below Bottom, so the rectangle is normalised first. The node
    // counts as its dot, 2 units to each side.
    TBox box = Normalise(r);
    return Position.X - 2 <= box.MaxX && Position.X + 2 >= box.MinX && Position.Y - 2 <= box.MaxY &&
           Position.Y + 2 >= box.MinY;
}

void TNode::Draw(TDrawDevice& device, const TRect& clip) {
    if (device.IsNull() || Owner->Closing)
        return;
    // In the normal state a dot marks a real junction: a free end, a lone pin or a plain corner of
    // two wires shows none, while two attachments with a component among them, or three or more of
    // any kind, show one.
    if (State == osNormal) {
        if (Attached.size() <= 1)
            return;
        if (Attached.size() == 2 && Attached[0]->Kind() == okWire && Attached[1]->Kind() == okWire)
            return;
    }
    if (!IntersectsRect(clip))
        return;
    TColor colour = State == osErasing ? clWhite : clBlack;
    device.SetPen(colour);
    device.SetBrush(colour);
    device.Ellipse({ClampCoord(Position.X - 2), ClampCoord(Position.Y - 2),
                    ClampCoord(Position.X + 2), ClampCoord(Position.Y + 2)});
}

int TNode::NodeAt(TPoint& point, int tolerance) const {
    // A miss returns -1 and leaves point alone; a hit snaps point to the node. 0 is a valid
    // result, the number of the ground net.
    if (Attached.empty() || !HitTest(point, tolerance))
        return -1;
    point = Position;
    return Number;
}

void TNode::GetBounds(TRect&) const {}

void TNode::RenumberNode(std::uint16_t oldNumber, std::uint16_t newNumber) {
    if (Number == oldNumber)
        Number = newNumber;
}

// Must run before Position changes, since both the changed area and the white dot are taken from
// it. The state ends as osNormal, so the next Draw applies the junction test again.
void TNode::EraseDot(TDrawDevice& device, const TRect& clip) {
    Owner->AddChangedArea(SquareAround(Position, 2));
    State = osErasing;
    Draw(device, clip);
    State = osNormal;
}

// Moves the point alone. The wire ends stay where they were until RedimNode or a move of the wire
// brings them along.
void TNode::MoveBy(int dx, int dy) {
    Position = Offset(Position, dx, dy);
    SetVisited();
}

void TNode::FollowWires(TDrawDevice& device) {
    // The loop walks a copy, so it does not depend on Attached staying unchanged during RedimNode.
    // Wires that already end at Position are left alone.
    std::vector<TSchematicObject*> attached = Attached;
    for (TSchematicObject* object : attached) {
        if (object->Kind() != okWire)
            continue;
        auto* wire = static_cast<TWire*>(object);
        if ((wire->Node1 == this && wire->End1 != Position) ||
            (wire->Node2 == this && wire->End2 != Position))
            wire->RedimNode(device, this);
    }
}

// The follow-up rules of a move step, by the state of the attached objects.
void TNode::Move(TDrawDevice& device, const TRect& clip, int dx, int dy) {
    // The node pass of MoveSelection skips visited nodes, so the mark keeps a node handled here
    // from being moved again.
    SetVisited();
    switch (NodeState()) {
    case asNoneSelected:
        return;
    case asAllSelected:
        EraseDot(device, clip);
        MoveBy(dx, dy);
        State = osNormal;
        Draw(device, clip);
        return;
    case asMixed:
        break;
    }
    EraseDot(device, clip);
    if (Attached.size() == 2) {
        TSchematicObject* a = Attached[0];
        TSchematicObject* b = Attached[1];
        bool aWire = a->Kind() == okWire;
        bool bWire = b->Kind() == okWire;
        if (aWire && bWire) {
            auto* wa = static_cast<TWire*>(a);
            auto* wb = static_cast<TWire*>(b);
            if (wa->Angle == wb->Angle) {
                // Parallel wires meet nowhere: leave the unselected one behind.
                TWire* still = wa->State == osSelected ? wb : wa;
                // The bend is made while the node is still at its old position; after the move its
                // end here is stretched to the new one.
                TWire* bend = MakeBend(device, still, this);
                MoveBy(dx, dy);
                if (bend)
                    bend->RedimNode(device, this);
            } else {
                // The corner goes to where the two lines now cross. With a horizontal wire from
                // (0,0) to (10,0) and a selected vertical one from (10,0) to (10,20) moved by
                // (5,3), the far ends are (0,0) and (15,23), and the corner lands on (15,0).
                TPoint farA = Position;
                TPoint farB = Position;
                wa->PointFromOtherConnect(farA, this);
                wb->PointFromOtherConnect(farB, this);
                IntersectLines(Position, farA, wa->Angle, farB, wb->Angle);
                SetVisited();
                wa->RedimNode(device, this);
                wb->RedimNode(device, this);
            }
        } else if (!aWire && !bWire) {
            Beep();
        } else {
            auto* wire = static_cast<TWire*>(aWire ? a : b);
            TSchematicObject* component = aWire ? b : a;
            MoveWireAndComponent(device, clip, wire, component, dx, dy);
        }
    } else {
        MoveMany(device, clip, dx, dy);
    }
    Draw(device, clip);
}

// MoveSelection adds this up over its nodes before anything moves and refuses the whole step when
// there is no room. Each unit stands for one wire and one node.
std::size_t TNode::MoveAdds() const {
    if (NodeState() != asMixed)
        return 0;
    // A lone wire takes one bend; otherwise MoveMany builds a detour of two wires and two nodes.
    if (Attached.size() > 2)
        return LoneWire() ? 1 : 2;
    if (Attached.size() < 2)
        return 0;
    const TSchematicObject* a = Attached[0];
    const TSchematicObject* b = Attached[1];
    const bool aWire = a->Kind() == okWire;
    const bool bWire = b->Kind() == okWire;
    if (aWire && bWire)
        return a->Angle == b->Angle ? 1 : 0;
    if (!aWire && !bWire)
        return 0;
    const auto* wire = static_cast<const TWire*>(aWire ? a : b);
    // The cases follow the order of MoveWireAndComponent: a selected wire needs a bend at the pin,
    // while a dead end, a corner that can slide or a selected component at the far end needs none.
    if (wire->State == osSelected)
        return 1;
    const TNode* other = wire->OtherNodeOrNull(this);
    if (!other || other->Attached.size() == 1)
        return 0;
    if (other->Attached.size() == 2) {
        const TSchematicObject* x =
            other->Attached[0] == wire ? other->Attached[1] : other->Attached[0];
        if (x->Kind() == okWire && x->Angle != wire->Angle)
            return 0;
        if (x->Kind() != okWire && x->State == osSelected)
            return 0;
    }
    return 1;
}

// A wire and a component at this node, one of them selected.
void TNode::MoveWireAndComponent(TDrawDevice& device, const TRect& clip, TWire* wire,
                                 TSchematicObject*, int dx, int dy) {
    TDesign& design = *Owner;
    if (wire->State == osSelected) {
        // The wire moved away from the unselected pin: a perpendicular wire
        // from the pin to the foot on the moved wire's line.
        if (!design.HasRoom(1, 1))
            return;
        TNode* foot = TNode::Create(design, Position, Number);
        std::int16_t perpendicular = PerpendicularAngle(wire->Angle);
        TPoint far = Position;
        wire->PointFromOtherConnect(far, this);
        // With the pin at (10,0) and a horizontal wire from (0,0) moved by (4,5), the wire's line
        // is at Y 5 and the foot becomes (10,5). The bend then runs from (10,0) to (10,5), and the
        // pin's node stays put.
        IntersectLines(foot->Position, Position, perpendicular, far, wire->Angle);
        TWire* bend = TWire::Create(design, Number, perpendicular, this, foot);
        bend->State = osNormal;
        wire->ChangeConnect(this, foot);
        wire->RedimNode(device, foot);
        bend->Draw(device, clip);
        return;
    }
    TNode* other = wire->GetOtherNode(this);
    if (!other)
        return;
    if (other->Attached.size() == 1) {
        // A dead-end wire travels with the component.
        wire->State = osSelected;
        // SelectedCount has to match the objects in osSelected, so each wire that joins the
        // selection here is counted.
        design.CountSelected(1);
        MoveBy(dx, dy);
        wire->RedimNode(device, this);
        other->EraseDot(device, clip);
        other->MoveBy(dx, dy);
        wire->RedimNode(device, other);
        other->Draw(device, clip);
        return;
    }
    if (other->Attached.size() == 2) {
        TSchematicObject* x = other->Attached[0] == wire ? other->Attached[1] : other->Attached[0];
        if (x->Kind() == okWire && x->Angle != wire->Angle) {
            // The corner at the other node slides along X.
            auto* xw = static_cast<TWire*>(x);
            wire->State = osSelected;
            design.CountSelected(1);
            // The wire was not selected when MoveSelection collected its objects, so it is moved
            // here. This comes before the intersection below, which needs the wire's new line.
            wire->Move(device, clip, dx, dy);
            MoveBy(dx, dy);
            other->EraseDot(device, clip);
            TPoint farW = other->Position;
            TPoint farX = other->Position;
            wire->PointFromOtherConnect(farW, other);
            xw->PointFromOtherConnect(farX, other);
            // With a horizontal wire from (0,0) to (10,0), a vertical X from there to (10,20) and
            // a move of (3,4), the wire's line is at Y 4 and the corner goes to (10,4).
            IntersectLines(other->Position, farW, wire->Angle, farX, xw->Angle);
            // The other node may still be waiting in the same pass; the mark stops a second move.
            other->SetVisited();
            wire->RedimNode(device, other);
            xw->RedimNode(device, other);
            other->Draw(device, clip);
            return;
        }
        // Both ends hang on selected components, so the wire moves as a whole. The other node now
        // has only selected attachments and moves in its own turn.
        if (x->Kind() != okWire && x->State == osSelected) {
            wire->State = osSelected;
            design.CountSelected(1);
            wire->Move(device, clip, dx, dy);
            MoveBy(dx, dy);
            return;
        }
    }
    // The far end cannot give way, so the wire stays and a bend takes up the move at this end.
    TWire* bend = MakeBend(device, wire, this);
    MoveBy(dx, dy);
    if (bend)
        bend->RedimNode(device, this);
}

// A mixed node with three or more attached objects.
TWire* TNode::LoneWire() const {
    int selected = 0;
    int unselected = 0;
    TSchematicObject* lastSelected = nullptr;
    TSchematicObject* lastUnselected = nullptr;
    for (TSchematicObject* object : Attached) {
        if (object->State == osSelected) {
            ++selected;
            lastSelected = object;
        } else {
            ++unselected;
            lastUnselected = object;
        }
    }
    // With three or more attachments at most one of the two counts can be 1, so the order of the
    // tests does not matter there.
    if (selected == 1 && lastSelected->Kind() == okWire)
        return static_cast<TWire*>(lastSelected);
    if (unselected == 1 && lastUnselected->Kind() == okWire)
        return static_cast<TWire*>(lastUnselected);
    return nullptr;
}

void TNode::MoveMany(TDrawDevice& device, const TRect& clip, int dx, int dy) {
    TDesign& design = *Owner;
    TWire* distinguished = LoneWire();

    if (distinguished) {
        bool wasSelected = distinguished->State == osSelected;
        TWire* bend = MakeBend(device, distinguished, this);
        if (!bend)
            return;
        if (wasSelected) {
            // The moved wire keeps its line; the new node goes to the foot of
            // the perpendicular from this node, and both wires follow it.
            bend->State = osNormal;
            // The bend stays behind with the unselected objects, so it leaves the selected count.
            design.CountSelected(-1);
            TNode* foot = bend->Node2;
            TPoint far = foot->Position;
            distinguished->PointFromOtherConnect(far, foot);
            IntersectLines(foot->Position, Position, PerpendicularAngle(distinguished->Angle), far,
                           distinguished->Angle);
            distinguished->RedimNode(device, foot);
            bend->RedimNode(device, foot);
        } else {
            MoveBy(dx, dy);
            bend->RedimNode(device, this);
        }
        return;
    }

    // An L-shaped detour from this node (staying with the unselected objects)
    // to a new node that takes the selected ones.
    if (!design.HasRoom(2, 2))
        return;
    TPoint corner;
    std::int16_t firstAngle;
    std::int16_t secondAngle;
    // The comparison is signed: a step of (5,2) goes along X first, with the corner at (x+5, y),
    // but (-5,2) goes along Y first, with the corner at (x, y+2).
    if (dx > dy) {
        corner = Offset(Position, dx, 0);
        firstAngle = 0;
        secondAngle = 90;
    } else {
        corner = Offset(Position, 0, dy);
        firstAngle = 90;
        secondAngle = 0;
    }
    TNode* k = TNode::Create(design, corner, Number);
    TNode* m = TNode::Create(design, Offset(Position, dx, dy), Number);
    // A copy again, as ChangeConnect may alter Attached. The node is mixed, so its unselected
    // objects remain and it is not left empty.
    std::vector<TSchematicObject*> attached = Attached;
    for (TSchematicObject* object : attached) {
        if (object->State == osSelected)
            object->ChangeConnect(this, m);
    }
    TWire* first = TWire::Create(design, Number, firstAngle, this, k);
    first->State = osNormal;
    TWire* second = TWire::Create(design, Number, secondAngle, k, m);
    // The second wire leads to the moved side and counts as selected; the first belongs to the
    // staying side.
    design.CountSelected(1);
    first->Draw(device, clip);
    second->Draw(device, clip);
}

// The rotate and mirror scheme, after the selected objects have been transformed.
void TNode::Transform(TDrawDevice& device, bool rotate, TPoint centre, int axisX) {
    TSchematicObject* component = nullptr;
    for (TSchematicObject* object : Attached) {
        if (object->Kind() != okWire) {
            component = object;
            break;
        }
    }
    // A component's pin decides the position before any wire does, because wires can be stretched
    // to the pin but the pin cannot give way.
    if (component) {
        component->PointFromConnect(Position, this);
    } else if (Attached.size() == 1) {
        Attached[0]->PointFromConnect(Position, this);
    } else if (Attached.size() == 2 && Attached[0]->Angle != Attached[1]->Angle) {
        // No component was found above, so both attachments are wires and the casts hold.
        auto* a = static_cast<TWire*>(Attached[0]);
        auto* b = static_cast<TWire*>(Attached[1]);
        TPoint farA = Position;
        TPoint farB = Position;
        a->PointFromOtherConnect(farA, this);
        b->PointFromOtherConnect(farB, this);
        IntersectLines(Position, farA, a->Angle, farB, b->Angle);
    } else if (rotate) {
        int step = Owner->Hooks().RotationStep();
        TVector32 offset{Position.X - centre.X, Position.Y - centre.Y};
        RotateVector(offset, step);
        // The sum is formed in long long and then clamped, so a node turned past the coordinate
        // range stops at its limit.
        Position = {ClampCoord(static_cast<long long>(centre.X) + offset.X),
                    ClampCoord(static_cast<long long>(centre.Y) + offset.Y)};
        Angle = ReduceWireAngle(Angle + step);
    } else {
        // With the axis at 50, X 30 becomes 70; Y is unchanged.
        Position.X = ClampCoord(2LL * axisX - Position.X);
    }
    FollowWires(device);
}

void TNode::Rotate(TDrawDevice& device, const TRect& clip, TPoint centre) {
    EraseDot(device, clip);
    Transform(device, true, centre, 0);
    Draw(device, clip);
}

void TNode::Mirror(TDrawDevice& device, const TRect& clip, int axisX) {
    EraseDot(device, clip);
    // The centre is not read when mirroring, just as Rotate's axis of 0 is not read when rotating.
    Transform(device, false, {}, axisX);
    Draw(device, clip);
}

} // namespace tervan
