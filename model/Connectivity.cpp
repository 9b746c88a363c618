// The connectivity walks, joining nets and the wire-start operations.
#include "model/Design.h"
#include "model/Wire.h"

#include <deque>
#include <vector>

namespace tervan {

// Walks the net depth first from start, passing from node to node through wires only, and stops at
// the first ground attached to a node it reaches. Other components do not conduct here, so a
// ground behind one is not found.
bool TDesign::IsGrounded(const TNode* start) {
    if (!start)
        return false;
    ClearVisited();
    std::vector<TNode*> stack{const_cast<TNode*>(start)};
    // Nodes are marked when pushed, not when popped, so each goes on the stack once and a loop of
    // wires cannot keep the walk going.
    stack.back()->SetVisited();
    while (!stack.empty()) {
        TNode* node = stack.back();
        stack.pop_back();
        for (TSchematicObject* object : node->Attached) {
            if (object->Kind() == okGround)
                return true;
            if (object->Kind() != okWire)
                continue;
            TNode* other = static_cast<TWire*>(object)->OtherNodeOrNull(node);
            if (other && !other->Visited()) {
                other->SetVisited();
                stack.push_back(other);
            }
        }
    }
    return false;
}

// Searches from both ends at once, so a cut that leaves a small part is
// decided in the time of the small part, and a short detour is found early.
bool TDesign::AreConnected(const TNode* a, const TNode* b) {
    if (!a || !b)
        return false;
    if (a == b)
        return true;
    // ClearVisited moves the epoch on by two, which leaves the epoch and the number after it free
    // as marks for the two searches.
    ClearVisited();
    const std::uint32_t markA = VisitEpoch();
    const std::uint32_t markB = markA + 1;
    std::deque<TNode*> fromA{const_cast<TNode*>(a)};
    std::deque<TNode*> fromB{const_cast<TNode*>(b)};
    fromA.front()->SetVisitMark(markA);
    fromB.front()->SetVisitMark(markB);
    bool turnA = true;
    // An empty queue means that side has walked its whole net without meeting the other, so the
    // answer is no, however much the other side has left.
    while (!fromA.empty() && !fromB.empty()) {
        std::deque<TNode*>& queue = turnA ? fromA : fromB;
        const std::uint32_t own = turnA ? markA : markB;
        const std::uint32_t theirs = turnA ? markB : markA;
        TNode* node = queue.front();
        queue.pop_front();
        for (std::size_t i = node->Attached.size(); i-- > 0;) {
            TSchematicObject* object = node->Attached[i];
            if (object->Kind() != okWire)
                continue;
            TNode* other = static_cast<TWire*>(object)->OtherNodeOrNull(node);
            if (!other)
                continue;
            // Meeting a node that the other search has marked proves a path. This has to be tested
            // before the own mark is set, which would overwrite the other one.
            if (other->VisitedBy(theirs))
                return true;
            if (!other->VisitedBy(own)) {
                other->SetVisitMark(own);
                queue.push_back(other);
            }
        }
        turnA = !turnA;
    }
    return false;
}

// Gives number to the nodes reachable from start through wires, and to what is attached to them.
// Unlike RenumberAll it goes by the connections and not by the old number, so another net that
// happens to share the old number keeps it.
void TDesign::PropagateNodeNumber(TNode* start, std::uint16_t number) {
    if (!start)
        return;
    ClearVisited();
    std::vector<TNode*> stack{start};
    start->SetVisited();
    while (!stack.empty()) {
        TNode* node = stack.back();
        stack.pop_back();
        node->Number = number;
        for (TSchematicObject* object : node->Attached) {
            object->SetNodeNumber(node, number);
            if (object->Kind() != okWire)
                continue;
            TNode* other = static_cast<TWire*>(object)->OtherNodeOrNull(node);
            if (other && !other->Visited()) {
                other->SetVisited();
                stack.push_back(other);
            }
        }
    }
}

// The lower number survives, so joining 7 and 3 turns 7 into 3, and a net joined to net 0 becomes
// 0. Only when neither has a number is a new one taken.
void TDesign::JoinNets(int first, int second) {
    auto a = static_cast<std::uint16_t>(first);
    auto b = static_cast<std::uint16_t>(second);
    std::uint16_t lo = std::min(a, b);
    std::uint16_t hi = std::max(a, b);
    if (lo == NoNumber)
        lo = TakeNextNode();
    if (hi != lo)
        RenumberAll(hi, lo);
}

// Looks for a node first, then for a wire to split, and creates an unnumbered node if neither is
// hit. On a hit, point is moved to the place found.
TNode* TDesign::StartNodeAt(TPoint& point, int tolerance) {
    for (TNode* node : Nodes) {
        if (node->HitTest(point, tolerance)) {
            point = node->Position;
            return node;
        }
    }
    for (TSchematicObject* object : Objects) {
        if (object->Kind() != okWire)
            continue;
        TPoint snapped = point;
        if (object->NodeAt(snapped, tolerance) != -1) {
            point = snapped;
            // Returning at once matters: the split adds to Objects, the list this loop is running
            // over.
            return SplitWireAt(static_cast<TWire*>(object), point);
        }
    }
    return TNode::Create(*this, point, NoNumber);
}

// Unlike StartNodeAt this passes over floating nodes and wires and the node skip, and gives null
// instead of creating a node when nothing is hit.
TNode* TDesign::ConnectWireEnd(TPoint& point, int tolerance, const TNode* skip) {
    for (TNode* node : Nodes) {
        if ((node->Flags & ofFloating) || node == skip)
            continue;
        if (node->HitTest(point, tolerance)) {
            point = node->Position;
            return node;
        }
    }
    for (TSchematicObject* object : Objects) {
        if (object->Kind() != okWire || (object->Flags & ofFloating))
            continue;
        TPoint snapped = point;
        if (object->NodeAt(snapped, tolerance) != -1) {
            point = snapped;
            return SplitWireAt(static_cast<TWire*>(object), point);
        }
    }
    return nullptr;
}

// A wire from A to B split at S becomes a new wire from A to S, while the old object keeps its far
// end and runs from S to B. Both keep the wire's number, so the net does not change. Null when the
// lists lack room for one more wire and node.
TNode* TDesign::SplitWireAt(TWire* wire, TPoint point) {
    if (!wire || !HasRoom(1, 1))
        return nullptr;
    TNode* first = wire->Node1;
    TNode* split = TNode::Create(*this, point, wire->Number);
    TWire* part = TWire::Create(*this, wire->Number, wire->Angle, first, split);
    part->State = osNormal;
    wire->ChangeConnect(first, split);
    wire->RedimNoDC(split);
    return split;
}

} // namespace tervan
