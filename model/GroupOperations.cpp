// Selection and the transforms of the selection.
#include "model/Component.h"
#include "model/Design.h"
#include "model/Geometry.h"
#include "model/Wire.h"

#include <algorithm>
#include <vector>

namespace tervan {

void TDesign::DeselectAll(TDrawDevice& device, const TRect& clip) {
    for (TSchematicObject* object : Objects) {
        if (object->State == osSelected) {
            object->State = osNormal;
            object->Draw(device, clip);
        }
    }
    SelectedCount = 0;
}

void TDesign::MarkInRect(TDrawDevice& device, const TRect& clip, TPoint a, TPoint b) {
    MarkByRect(device, clip, a, b, rsInsideBorder);
}

namespace {

// Does the object touch one of the rectangle's four edges?
bool TouchesEdge(const TSchematicObject& object, const TRect& r) {
    const TRect edges[] = {{r.Left, r.Top, r.Left, r.Bottom},
                           {r.Right, r.Top, r.Right, r.Bottom},
                           {r.Left, r.Top, r.Right, r.Top},
                           {r.Left, r.Bottom, r.Right, r.Bottom}};
    for (const TRect& edge : edges)
        if (object.IntersectsRect(edge))
            return true;
    return false;
}

bool MarkedBy(const TSchematicObject& object, const TRect& r, TDesign::TRectSelect mode) {
    const bool touches = object.IntersectsRect(r);
    switch (mode) {
    case TDesign::rsInsideBorder:
        return touches;
    case TDesign::rsInside:
        return touches && !TouchesEdge(object, r);
    case TDesign::rsOutsideBorder:
        return !touches || TouchesEdge(object, r);
    case TDesign::rsOutside:
        return !touches;
    }
    return false;
}

} // namespace

void TDesign::MarkByRect(TDrawDevice& device, const TRect& clip, TPoint a, TPoint b,
                         TRectSelect mode) {
    TRect r{std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y)};
    for (TSchematicObject* object : Objects) {
        if (object->State == osSelected)
            continue;
        bool touches = MarkedBy(*object, r, mode);
        if (touches && object->State == osNormal) {
            object->State = osMarked;
            object->Draw(device, clip);
        } else if (!touches && object->State == osMarked) {
            object->State = osNormal;
            object->Draw(device, clip);
        }
    }
}

void TDesign::CommitMarked(TDrawDevice& device, const TRect& clip) {
    for (TSchematicObject* object : Objects) {
        if (object->State == osMarked) {
            object->State = osSelected;
            CountSelected(1);
            object->Draw(device, clip);
        }
    }
}

bool TDesign::IsCompleteGroup() const {
    return std::none_of(Nodes.begin(), Nodes.end(),
                        [](const TNode* node) { return node->NodeState() == asMixed; });
}

// Only nodes with a selected attachment have anything to do in the node
// pass (the rules reach the few others themselves), so the pass visits
// those, in the same last-to-first order of Nodes: the step costs a scan of
// Objects plus the work at the selection's own nodes.
bool TDesign::MoveSelection(TDrawDevice& device, const TRect& clip, int dx, int dy, TRect& area) {
    TBatch batch(*this);
    std::vector<TSchematicObject*> moving;
    for (TSchematicObject* object : Objects) {
        if (object->State == osSelected)
            moving.push_back(object);
    }
    std::vector<TNode*> nodes;
    ClearVisited();
    auto consider = [&](TNode* node) {
        if (node && !node->Visited()) {
            node->SetVisited();
            nodes.push_back(node);
        }
    };
    for (TSchematicObject* object : moving) {
        if (object->Kind() == okWire) {
            consider(static_cast<TWire*>(object)->Node1);
            consider(static_cast<TWire*>(object)->Node2);
        } else if (TComponent* component = AsComponent(object)) {
            for (const TPinRecord& pin : component->Pins)
                consider(pin.Node);
        }
    }
    // Room for the bends this step makes; a step that makes none always goes.
    std::size_t adds = 0;
    for (const TNode* node : nodes)
        adds += node->MoveAdds();
    if (adds != 0 && !HasRoom(adds, adds))
        return false;

    for (TSchematicObject* object : moving) {
        object->GetBounds(area);
        object->Move(device, clip, dx, dy);
    }
    std::sort(nodes.begin(), nodes.end(),
              [this](const TNode* a, const TNode* b) { return Nodes.SlotOf(a) > Nodes.SlotOf(b); });
    // Each node moves at most once in the step.
    ClearVisited();
    for (TNode* node : nodes) {
        if (Nodes.Contains(node) && !node->Visited())
            node->Move(device, clip, dx, dy);
    }
    AddArea(area, changed_);
    return true;
}

namespace {

TRect SelectionBounds(const TDesign& design) {
    TRect r{};
    for (TSchematicObject* object : design.Objects) {
        if (object->State == osSelected)
            object->GetBounds(r);
    }
    return r;
}

TPoint CentreOf(const TRect& r) {
    return {static_cast<std::int16_t>((r.Left + r.Right) / 2),
            static_cast<std::int16_t>((r.Top + r.Bottom) / 2)};
}

// The selection's new box joins the transform's changes in the design's
// changed area, which the gesture repaints with the old bounds.
void AddSelectionChanges(TDesign& design, const TRect& before, const TRect&) {
    TRect changed = design.TakeChangedArea();
    AddArea(changed, SelectionBounds(design));
    design.AddChangedArea(before);
    design.AddChangedArea(changed);
}

} // namespace

bool TDesign::RotateSelection(TDrawDevice& device, const TRect& clip, TRect& bounds) {
    if (!IsCompleteGroup())
        return false;
    TBatch batch(*this);
    const TRect before = TakeChangedArea();
    bounds = SelectionBounds(*this);
    TPoint centre = CentreOf(bounds);
    for (TSchematicObject* object : Objects) {
        if (object->State == osSelected)
            object->Rotate(device, clip, centre);
    }
    for (TNode* node : Nodes) {
        if (node->NodeState() == asAllSelected)
            node->Rotate(device, clip, centre);
    }
    AddSelectionChanges(*this, before, bounds);
    return true;
}

bool TDesign::MirrorSelection(TDrawDevice& device, const TRect& clip, TRect& bounds) {
    if (!IsCompleteGroup())
        return false;
    TBatch batch(*this);
    const TRect before = TakeChangedArea();
    bounds = SelectionBounds(*this);
    int axis = CentreOf(bounds).X;
    for (TSchematicObject* object : Objects) {
        if (object->State == osSelected)
            object->Mirror(device, clip, axis);
    }
    for (TNode* node : Nodes) {
        if (node->NodeState() == asAllSelected)
            node->Mirror(device, clip, axis);
    }
    AddSelectionChanges(*this, before, bounds);
    return true;
}

void TDesign::DeleteSelection(TDrawDevice& device, const TRect& clip) {
    TBatch batch(*this);
    // Nodes whose net may be left numbered 0 without a ground: the pin nodes
    // of deleted grounds, and the kept side of a split net.
    std::vector<TNode*> mayLoseGround;
    for (std::size_t i = Objects.SlotCount(); i-- > 0;) {
        TSchematicObject* object = Objects.Slot(i);
        if (!object || object->State != osSelected)
            continue;
        if (object->Kind() != okWire) {
            if (object->Kind() == okGround) {
                for (const TPinRecord& pin : static_cast<TComponent*>(object)->Pins)
                    mayLoseGround.push_back(pin.Node);
            }
            object->Erase(device, clip);
            DestroyObject(object);
            continue;
        }
        auto* wire = static_cast<TWire*>(object);
        TNode* a = wire->Node1;
        TNode* b = wire->Node2;
        wire->Erase(device, clip);
        DestroyObject(wire);
        // A net that kept its number 0 may have lost its last ground with
        // the wire (or with a ground deleted before it).
        mayLoseGround.push_back(a);
        mayLoseGround.push_back(b);
        if (!Nodes.Contains(a) || !Nodes.Contains(b) || AreConnected(a, b))
            continue;
        bool aGrounded = IsGrounded(a);
        bool bGrounded = IsGrounded(b);
        if (aGrounded && bGrounded)
            continue;
        if (aGrounded) {
            PropagateNodeNumber(b, TakeNextNode());
        } else {
            PropagateNodeNumber(a, TakeNextNode());
        }
    }
    SelectedCount = 0;
    for (TNode* node : mayLoseGround) {
        if (Nodes.Contains(node) && node->Number == 0 && !IsGrounded(node))
            PropagateNodeNumber(node, TakeNextNode());
    }
    CleanUp();
}

} // namespace tervan
