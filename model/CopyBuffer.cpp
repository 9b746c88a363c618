/*
 * Copies the selected part of a design into records and builds new objects from them.
 * CopySelection turns node pointers into indices into NodeRecords and numbers the nets of the copy
 * from 0. PasteBuffer makes the nodes first, then the wires and components that refer to them by
 * index, and finally sets the grounded nets to 0 and drops nodes left unused. The records stay as
 * they are, so one copy can be pasted repeatedly.
 */
#include "model/CopyBuffer.h"

#include "library/ComponentLibrary.h"
#include "library/LibraryFile.h"
#include "model/Component.h"
#include "model/Design.h"
#include "model/Geometry.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Subcircuit.h"
#include "model/UniqueNames.h"
#include "model/Wire.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <unordered_map>

namespace tervan {

namespace {

// Finds the representative of i's group, linking entries to their grandparent on the way so later
// searches are shorter. In the chain 3, 2, 1, 0 a search from 3 links 3 to 1 and returns 0.
int FindRoot(std::vector<int>& parent, int i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        int up = parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        parent[static_cast<std::size_t>(i)] = up;
        i = up;
    }
    return i;
}

// The new object is not yet in a design's list; PasteBuffer appends it and then fills it in. Wires
// do not come here, as they are created through TWire::Create.
std::unique_ptr<TComponent> MakeOfKind(TObjectKind kind, TDesign& design) {
    switch (kind) {
    case okGround:
        return std::make_unique<TGround>(design);
    case okMeter:
        return std::make_unique<TMeter>(design);
    case okSubcircuit:
        return std::make_unique<TSubcircuit>(design);
    default:
        return std::make_unique<TComponent>(design);
    }
}

} // namespace

void TCopyBuffer::Clear() {
    Records.clear();
    NodeRecords.clear();
    Centre = {};
}

void TCopyBuffer::CopySelection(const TDesign& design) {
    Clear();
    std::unordered_map<const TNode*, int> recordOf;
    for (const TNode* node : design.Nodes) {
        if (node->NodeState() == asNoneSelected)
            continue;
        // The size before the push is the index the new record will get.
        recordOf[node] = static_cast<int>(NodeRecords.size());
        NodeRecords.push_back({node->Position, node->Number, 0, node, nullptr});
    }
    auto record = [&](const TNode* node) {
        auto it = recordOf.find(node);
        return it == recordOf.end() ? -1 : it->second;
    };

    // Each group of node records joined by copied wires gets one number,
    // counted densely from 0 in node order.
    std::vector<int> parent(NodeRecords.size());
    // Each node record starts as a group of its own; every copied wire then merges the groups of
    // its two ends.
    std::iota(parent.begin(), parent.end(), 0);
    for (const TSchematicObject* object : design.Objects) {
        if (object->State != osSelected || object->Kind() != okWire)
            continue;
        const auto* wire = static_cast<const TWire*>(object);
        int a = record(wire->Node1);
        int b = record(wire->Node2);
        if (a >= 0 && b >= 0)
            parent[static_cast<std::size_t>(FindRoot(parent, a))] = FindRoot(parent, b);
    }
    std::vector<int> groupNumber(NodeRecords.size(), -1);
    int next = 0;
    for (std::size_t i = 0; i < NodeRecords.size(); ++i) {
        auto root = static_cast<std::size_t>(FindRoot(parent, static_cast<int>(i)));
        // The number is given when a group is first met. With four records and one wire between 0
        // and 2, the records get the numbers 0, 1, 0 and 2.
        if (groupNumber[root] < 0)
            groupNumber[root] = next++;
        NodeRecords[i].NewNumber = static_cast<std::uint16_t>(groupNumber[root]);
    }
    // A pin whose node was not copied gets a number of its own and the index -1. PasteBuffer goes
    // by the index and gives such a pin a new node.
    auto numberOf = [&](int nodeRecord) {
        return nodeRecord >= 0 ? NodeRecords[static_cast<std::size_t>(nodeRecord)].NewNumber
                               : static_cast<std::uint16_t>(next++);
    };

    TRect bounds{};
    for (const TSchematicObject* object : design.Objects) {
        if (object->State != osSelected)
            continue;
        object->GetBounds(bounds);
        TCopyObjectRecord rec;
        rec.Flags = object->Flags;
        rec.Kind = object->Kind();
        rec.State = object->State;
        rec.Angle = object->Angle;
        if (rec.Kind == okWire) {
            const auto* wire = static_cast<const TWire*>(object);
            rec.End1 = wire->End1;
            rec.End2 = wire->End2;
            rec.NodeRecord1 = record(wire->Node1);
            rec.NodeRecord2 = record(wire->Node2);
            // A wire needs both its nodes in the copy, since a paste makes up missing nodes for
            // pins only.
            if (rec.NodeRecord1 < 0 || rec.NodeRecord2 < 0)
                continue;
            rec.NewNumber = numberOf(rec.NodeRecord1);
        } else {
            // Whatever in Objects is not a wire is taken to be a component kind; another kind
            // added to the list would need its own branch here.
            const auto* component = static_cast<const TComponent*>(object);
            rec.Name = component->Name;
            rec.Definition = component->Definition;
            rec.Values = component->Values;
            for (const TPinRecord& pin : component->Pins) {
                int nodeRecord = record(pin.Node);
                rec.Pins.push_back({numberOf(nodeRecord), nodeRecord});
            }
            rec.Position = component->Position;
            rec.Mirrored = component->Mirrored;
            if (rec.Kind == okMeter)
                rec.MeterMode = static_cast<const TMeter*>(component)->MeterMode;
        }
        Records.push_back(std::move(rec));
    }
    // The middle is computed in int and narrowed afterwards: Left -10 and Right 30 give X = 10.
    // PasteBuffer places this point on viewCentre.
    Centre = {static_cast<std::int16_t>((bounds.Left + bounds.Right) / 2),
              static_cast<std::int16_t>((bounds.Top + bounds.Bottom) / 2)};
    // The source pointers are dropped, since the design may be gone by the time of the paste.
    for (TCopyNodeRecord& node : NodeRecords)
        node.Source = nullptr;
}

int TCopyBuffer::PasteBuffer(TDesign& design, TDrawDevice& device, const TRect& clip,
                             TPoint viewCentre) {
    if (Empty())
        return 0;
    if (!design.HasRoom(Records.size(), NodeRecords.size()))
        return 0;
    // Nodes removed during the paste stay alive until the batch ends, which the destructor sees to
    // on each return below.
    TDesign::TBatch batch(design);
    // Starting from -1 makes the count 0 when the buffer holds no node records.
    int largest = -1;
    for (const TCopyNodeRecord& node : NodeRecords)
        largest = std::max<int>(largest, node.NewNumber);
    // Takes one block for all copied nets: with base 12, the copy's net 2 becomes 14. This may
    // renumber the design's own nets, so it comes before the new nodes exist.
    std::optional<std::uint16_t> base = design.ReserveNumbers(static_cast<unsigned>(largest + 1));
    if (!base)
        return 0;
    const int dx = viewCentre.X - Centre.X;
    const int dy = viewCentre.Y - Centre.Y;

    for (TCopyNodeRecord& node : NodeRecords) {
        node.Pasted = TNode::Create(design, Offset(node.Position, dx, dy),
                                    static_cast<std::uint16_t>(*base + node.NewNumber));
    }
    auto pastedNode = [&](int index) -> TNode* {
        return index >= 0 ? NodeRecords[static_cast<std::size_t>(index)].Pasted : nullptr;
    };

    int made = 0;
    TUniqueNames names(design);
    std::vector<TComponent*> grounds;
    // Each pasted subcircuit asks the subcircuit file for its pins; the file
    // is read once for the whole paste.
    TLibraryFileScope libraryFiles;
    for (const TCopyObjectRecord& rec : Records) {
        if (rec.Kind == okWire) {
            TNode* first = pastedNode(rec.NodeRecord1);
            TNode* second = pastedNode(rec.NodeRecord2);
            if (!first || !second)
                continue;
            // The number is read from the node and not computed from base, because TakeNextNode,
            // called below for a pin, may renumber all nets in the middle of the paste.
            TWire* wire = TWire::Create(design, first->Number, rec.Angle, first, second);
            wire->Draw(device, clip);
            ++made;
            continue;
        }
        if (!rec.Definition)
            continue;
        int libraryIndex = rec.Kind == okSubcircuit
                               ? static_cast<int>(TComponentLibrary::SubcircuitIndex)
                               : ComponentLibrary.IndexOf(rec.Definition);
        if (libraryIndex < 0)
            continue;
        if (rec.Kind == okSubcircuit &&
            (rec.Values.empty() || !rec.Values[0] || SubcircuitPinCount(*rec.Values[0]) <= 0))
            continue; // the subcircuit has gone from the subcircuit file
        const TComponentDef& def = *rec.Definition;
        int number = names.Take(design, static_cast<std::size_t>(libraryIndex),
                                [&def](int n) { return PastedName(def, n); });

        auto* object =
            static_cast<TComponent*>(design.Objects.Append(MakeOfKind(rec.Kind, design)));
        // Position, angle, mirroring and definition have to be set before the pins, because
        // PinPoint below places a missing node by them.
        object->Position = Offset(rec.Position, dx, dy);
        object->Definition = rec.Definition;
        object->Angle = rec.Angle;
        object->Mirrored = rec.Mirrored;
        if (rec.Kind == okMeter)
            static_cast<TMeter*>(object)->MeterMode = rec.MeterMode;
        object->Name = PastedName(def, number);
        for (std::size_t i = 0; i < rec.Pins.size(); ++i) {
            TNode* node = pastedNode(rec.Pins[i].NodeRecord);
            if (!node)
                node = TNode::Create(design, object->PinPoint(i), design.TakeNextNode());
            if (!node)
                break;
            // The link goes both ways: the pin points to the node, and the node lists the object,
            // which is how the connectivity walks find it.
            object->Pins.push_back({node->Number, node});
            node->Attach(object);
        }
        object->Values = rec.Values;
        object->Draw(device, clip);
        if (rec.Kind == okGround)
            grounds.push_back(object);
        ++made;
    }
    // Grounds wait until everything is pasted, since the number spreads along wires that may come
    // later in Records. A net already set to 0 by another ground is passed over.
    for (TComponent* ground : grounds) {
        if (!ground->Pins.empty() && ground->Pins[0].Node && ground->Pins[0].Node->Number != 0)
            design.PropagateNodeNumber(ground->Pins[0].Node, 0);
    }
    // Skipped records can leave nodes with nothing attached, and these are removed. Pasted is
    // cleared because the pointers are good for this paste only.
    for (TCopyNodeRecord& node : NodeRecords) {
        if (node.Pasted && node.Pasted->Attached.empty())
            design.RemoveNode(node.Pasted);
        node.Pasted = nullptr;
    }
    design.CountSelected(made);
    return made;
}

} // namespace tervan
