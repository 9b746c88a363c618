// The clean-up after a gesture: zero-length wires, overlapping wires and
// nodes that only join two collinear wires.
#include "model/Design.h"
#include "model/Wire.h"

#include <vector>

namespace tervan {

namespace {

// The direction in which the wire leaves the node, in degrees.
int WireDirection(const TWire* wire, const TNode* node) {
    // The near end is the one held by this node. A wire with Angle 0 gives 0 at its left node and
    // 180 at its right one, so equal results mean two wires leaving the node along the same line
    // and side.
    TPoint near = wire->Node1 == node ? wire->End1 : wire->End2;
    TPoint far = wire->Node1 == node ? wire->End2 : wire->End1;
    int dx = far.X - near.X;
    int dy = far.Y - near.Y;
    if (dy > 0 || (dy == 0 && dx > 0))
        return wire->Angle;
    return wire->Angle + 180;
}

// Where the other node lies, seen from the node: 8 right, 4 left, 1 above,
// 2 below; 15 when both are at the same place.
int DirectionBits(const TNode* node, const TNode* other) {
    // 15 shares a bit with every other result, so the test in RemoveRedundantNodes keeps a node
    // whose neighbour lies on top of it.
    if (node->Position == other->Position)
        return 15;
    int bits = 0;
    if (other->Position.X > node->Position.X)
        bits |= 8;
    else if (other->Position.X < node->Position.X)
        bits |= 4;
    if (other->Position.Y > node->Position.Y)
        bits |= 1;
    else if (other->Position.Y < node->Position.Y)
        bits |= 2;
    return bits;
}

// Needs 64 bits: a span of 16-bit coordinates can reach 65535, whose square is beyond 32 bits.
long long LengthSquared(const TWire* wire) {
    long long dx = wire->End2.X - wire->End1.X;
    long long dy = wire->End2.Y - wire->End1.Y;
    return dx * dx + dy * dy;
}

} // namespace

TRect TDesign::CleanUp() {
    // The area pending so far is set aside, so that the returned rectangle covers the clean-up
    // alone; both are added back at the end.
    const TRect before = TakeChangedArea();
    {
        TBatch batch(*this);
        RemoveZeroWires();
        ResolveOverlaps();
        // Shortening one of two equally long overlapping wires leaves it with no length, so zero
        // wires are removed again. Redundant nodes come last, because a node can drop to two wires
        // only once such leftovers are gone.
        RemoveZeroWires();
        RemoveRedundantNodes();
    }
    const TRect done = TakeChangedArea();
    AddChangedArea(before);
    AddChangedArea(done);
    return done;
}

void TDesign::RemoveZeroWires() {
    TBatch batch(*this);
    for (std::size_t i = Objects.SlotCount(); i-- > 0;) {
        TSchematicObject* object = Objects.Slot(i);
        if (!object || object->Kind() != okWire)
            continue;
        auto* wire = static_cast<TWire*>(object);
        if (!wire->IsZeroLength())
            continue;
        // Read now, because the wire is gone by the time the count is corrected.
        bool selected = wire->State == osSelected;
        TNode* first = wire->Node1;
        TNode* second = wire->Node2;
        if (first && second && first != second) {
            // Everything at the first node moves to the second; the first,
            // left empty, goes when the batch ends.
            std::vector<TSchematicObject*> attached = first->Attached;
            // A copy is walked because ChangeConnect detaches objects from first and so alters its
            // list.
            for (std::size_t j = attached.size(); j-- > 0;)
                attached[j]->ChangeConnect(first, second);
        }
        DestroyObject(wire);
        if (selected)
            CountSelected(-1);
    }
}

// Where two wires leave a node in the same direction, the longer is made to start at the shorter's
// far end. Wires from 0 to 30 and 0 to 50 become 0 to 30 and 30 to 50, and the node at 30 is
// looked at again.
void TDesign::ResolveOverlaps() {
    TBatch batch(*this);
    std::vector<TNode*> order(Nodes.begin(), Nodes.end());
    std::vector<TNode*> recheck; // nodes that received a wire, looked at next
    std::vector<TWire*> wires;
    // Every change shortens a wire along its own line; the budget only guards
    // against wires whose Angle disagrees with their ends.
    std::size_t budget = 4 * (Objects.size() + Nodes.size()) + 16;
    std::size_t next = 0;
    for (;;) {
        TNode* node = nullptr;
        if (!recheck.empty()) {
            node = recheck.back();
            recheck.pop_back();
        } else if (next < order.size()) {
            node = order[next++];
        } else {
            break;
        }
        bool changed = true;
        // The pointer is looked up before it is dereferenced, since the lists may still hold nodes
        // that have left the design.
        while (changed && Nodes.Contains(node) && node->Attached.size() > 1) {
            changed = false;
            wires.clear();
            for (TSchematicObject* object : node->Attached) {
                if (object->Kind() == okWire)
                    wires.push_back(static_cast<TWire*>(object));
            }
            for (std::size_t i = 0; i < wires.size() && !changed; ++i) {
                for (std::size_t c = i + 1; c < wires.size() && !changed; ++c) {
                    TWire* wi = wires[i];
                    TWire* wc = wires[c];
                    if (wi == wc || wi->IsZeroLength() || wc->IsZeroLength())
                        continue;
                    if (WireDirection(wi, node) != WireDirection(wc, node))
                        continue;
                    // On a tie wc counts as the longer and shrinks to nothing at the far node.
                    bool cLonger = LengthSquared(wc) >= LengthSquared(wi);
                    TWire* longer = cLonger ? wc : wi;
                    TWire* shorter = cLonger ? wi : wc;
                    TNode* far = shorter->OtherNodeOrNull(node);
                    if (!far || far == node)
                        continue;
                    longer->ChangeConnect(node, far);
                    longer->RedimNoDC(far);
                    recheck.push_back(far);
                    // Ends both inner loops, because the wires collected are out of date; the
                    // while loop gathers them afresh.
                    changed = true;
                    if (--budget == 0)
                        return;
                }
            }
        }
    }
}

void TDesign::RemoveRedundantNodes() {
    if (Objects.empty())
        return;
    TBatch batch(*this);
    std::vector<TNode*> nodes(Nodes.begin(), Nodes.end());
    for (std::size_t i = nodes.size(); i-- > 0;) {
        TNode* node = nodes[i];
        if (!Nodes.Contains(node) || node->Attached.size() != 2)
            continue;
        TSchematicObject* a = node->Attached[0];
        TSchematicObject* b = node->Attached[1];
        // The same object twice is a wire with both ends here, which has nothing to be joined to.
        if (a == b || a->Kind() != okWire || b->Kind() != okWire || a->Angle != b->Angle)
            continue;
        auto* w0 = static_cast<TWire*>(a);
        auto* w1 = static_cast<TWire*>(b);
        TNode* other0 = w0->OtherNodeOrNull(node);
        TNode* other1 = w1->OtherNodeOrNull(node);
        if (!other0 || !other1)
            continue;
        // A shared bit means the neighbours are not on opposite sides. Up-right is 9 and down-left
        // is 6, and 9 & 6 is 0, so that pair runs straight through the node.
        if (DirectionBits(node, other0) & DirectionBits(node, other1))
            continue;
        // w1 takes over the whole stretch: 0 to 30 and 30 to 50 become one wire from 0 to 50, and
        // w0 is dropped.
        w1->ChangeConnect(node, other0);
        w1->RedimNoDC(other0);
        // The merged wire is selected if either was. Two selected wires becoming one lower the
        // count by one; a single selection just passes to w1.
        if (w0->State == osSelected) {
            if (w1->State == osSelected)
                CountSelected(-1);
            else
                w1->State = osSelected;
        }
        DestroyObject(w0);
    }
}

} // namespace tervan
