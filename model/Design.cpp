/*
 * Owns the objects and nodes of a schematic and keeps their numbers, removal and change tracking
 * consistent. Objects leave through DestroyObject, which records the area and tells the listeners,
 * and nodes through RemoveNode, which holds them back while a batch runs. Net numbers are kept in
 * nodes, wires and pins alike, so a renumbering has to visit all three. The visit marks used by
 * the connectivity walks also get their epoch here.
 */
#include "model/Design.h"

#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/Geometry.h"
#include "model/ViewHooks.h"
#include "model/Wire.h"
#include "platform/MessageService.h"

#include <algorithm>
#include <vector>

namespace tervan {

// A null hooks is replaced by the do-nothing hooks, so hooks_ can be used without a test. Name
// numbers start at 1 for each library entry.
TDesign::TDesign(TViewHooks* hooks) : hooks_(hooks ? hooks : &NullViewHooks()) {
    NameCounters.assign(ComponentLibrary.Count(), 1);
}

// Closing first, so nothing draws; then every object through Done, then the
// nodes left over.
TDesign::~TDesign() {
    Closing = true;
    // In the batch, nodes that are removed while the objects finish are parked in pendingNodes_,
    // so they stay alive until EndBatch.
    BeginBatch();
    for (std::size_t i = 0; i < Objects.SlotCount(); ++i) {
        if (TSchematicObject* object = Objects.Slot(i)) {
            std::unique_ptr<TSchematicObject> owned = Objects.Remove(object);
            owned->Done();
        }
    }
    for (std::size_t i = 0; i < Nodes.SlotCount(); ++i) {
        if (TNode* node = Nodes.Slot(i)) {
            std::unique_ptr<TNode> owned = Nodes.Remove(node);
            owned->Done();
        }
    }
    EndBatch();
}

void TDesign::SetHooks(TViewHooks* hooks) {
    hooks_ = hooks ? hooks : &NullViewHooks();
}

// The first match in list order wins; an empty filter accepts every object.
TSchematicObject* TDesign::FindObjectAt(TPoint point, int tolerance,
                                        const TObjectFilter& accept) const {
    for (TSchematicObject* object : Objects) {
        if ((!accept || accept(*object)) && object->HitTest(point, tolerance))
            return object;
    }
    return nullptr;
}

// Nodes are tried before wires, so a point at a wire's end gives the node and not the wire. The
// tests take point by reference and may move it to the place found.
TSchematicObject* TDesign::FindConnectionAt(TPoint& point, int tolerance, const TNode* skip) const {
    for (TNode* node : Nodes) {
        if ((node->Flags & ofFloating) || node == skip)
            continue;
        if (node->NodeAt(point, tolerance) != -1)
            return node;
    }
    for (TSchematicObject* object : Objects) {
        if (object->Kind() != okWire || (object->Flags & ofFloating))
            continue;
        if (object->NodeAt(point, tolerance) != -1)
            return object;
    }
    return nullptr;
}

// The result is an int so that -1 can mean nothing found without clashing with a net number. What
// is not a node must be a wire, as FindConnectionAt returns nothing else.
int TDesign::FindConnectionNumberAt(TPoint& point, int tolerance, const TNode* skip) const {
    TSchematicObject* found = FindConnectionAt(point, tolerance, skip);
    if (!found)
        return -1;
    return found->Kind() == okNode ? static_cast<TNode*>(found)->Number
                                   : static_cast<TWire*>(found)->Number;
}

// Hands out 1, 2, 3 and so on per library entry. An index beyond the table extends it with
// counters that start at 1.
int TDesign::TakeNameNumber(std::size_t libraryIndex) {
    if (libraryIndex >= NameCounters.size())
        NameCounters.resize(libraryIndex + 1, 1);
    return NameCounters[libraryIndex]++;
}

std::uint16_t TDesign::TakeNextNode() {
    // When the counter reaches its limit, closing the gaps between the used numbers usually makes
    // room again.
    if (NextNode >= NoNumber - 1)
        RenumberNetsDensely();
    if (NextNode >= NoNumber - 1)
        return NoNumber - 1; // more nets than numbers: cannot arise within the list limits
    return NextNode++;
}

// Takes count consecutive numbers and returns the first: with NextNode 12 and count 3 the result
// is 12 and NextNode becomes 15. Nothing is taken when the block does not fit even after
// renumbering.
std::optional<std::uint16_t> TDesign::ReserveNumbers(unsigned count) {
    const unsigned limit = NoNumber - 1;
    if (NextNode + count > limit)
        RenumberNetsDensely();
    if (NextNode + count > limit)
        return std::nullopt;
    std::uint16_t first = NextNode;
    NextNode = static_cast<std::uint16_t>(NextNode + count);
    return first;
}

// Closes the gaps while keeping the order: nets 0, 3, 7 and 9 become 0, 1, 2 and 3, and NextNode
// becomes 4. Net 0 and NoNumber keep their meaning and are not moved.
void TDesign::RenumberNetsDensely() {
    // The table first flags the numbers in use with 1, then holds the new number for each.
    std::vector<std::uint16_t> remap(65536, 0);
    auto use = [&](std::uint16_t number) {
        if (number != 0 && number != NoNumber)
            remap[number] = 1;
    };
    for (TNode* node : Nodes)
        use(node->Number);
    // Wires and pins carry their own copies of the number. One that was not flagged here would map
    // to 0 and so land in the ground net.
    for (TSchematicObject* object : Objects) {
        if (object->Kind() == okWire)
            use(static_cast<TWire*>(object)->Number);
        else if (TComponent* component = AsComponent(object))
            for (const TPinRecord& pin : component->Pins)
                use(pin.Number);
    }
    std::uint16_t next = 1;
    for (std::size_t number = 1; number < NoNumber; ++number) {
        if (remap[number])
            remap[number] = next++;
    }
    remap[0] = 0;
    remap[NoNumber] = NoNumber;
    for (TNode* node : Nodes)
        node->Number = remap[node->Number];
    for (TSchematicObject* object : Objects) {
        if (object->Kind() == okWire) {
            auto* wire = static_cast<TWire*>(object);
            wire->Number = remap[wire->Number];
        } else if (TComponent* component = AsComponent(object)) {
            for (TPinRecord& pin : component->Pins)
                pin.Number = remap[pin.Number];
        }
    }
    NextNode = next;
}

bool TDesign::HasRoomQuietly(std::size_t objects, std::size_t nodes) const {
    return Objects.size() + objects <= MaxCollectionItems &&
           Nodes.size() + nodes <= MaxCollectionItems;
}

bool TDesign::HasRoom(std::size_t objects, std::size_t nodes) const {
    if (HasRoomQuietly(objects, nodes))
        return true;
    ShowMessage("Tervan memory error",
                "Maximum number of items is one block of 64K of pointers. This is a Dos and/or "
                "Windows limitation.",
                MsgIcon::None, MsgButtons::Ok);
    return false;
}

void TDesign::CountSelected(int delta) {
    // Clamped as an int before narrowing: 2 selected and a delta of -5 give 0 and not a wrapped
    // 65533.
    int count = std::clamp(SelectedCount + delta, 0, 65535);
    SelectedCount = static_cast<std::uint16_t>(count);
}

void TDesign::DestroyObject(TSchematicObject* object) {
    if (object && object->Kind() == okNode) {
        RemoveNode(static_cast<TNode*>(object));
        return;
    }
    if (!object || !Objects.Contains(object))
        return;
    // The bounds are taken while the object is still whole and in the list, before Done.
    if (!Closing) {
        TRect box{};
        object->GetBounds(box);
        AddChangedArea(box);
    }
    // The object is out of Objects but alive until the end of the function, so the listeners can
    // still look at it.
    std::unique_ptr<TSchematicObject> owned = Objects.Remove(object);
    owned->Done();
    if (!Closing) {
        for (auto& [id, listener] : listeners_)
            listener(*owned);
    }
}

void TDesign::RemoveNode(TNode* node) {
    std::unique_ptr<TNode> owned = Nodes.Remove(node);
    if (!owned)
        return;
    // While a batch runs the node has left the list but is not destroyed, so code in the batch may
    // still hold a pointer to it.
    if (batchDepth_ > 0)
        pendingNodes_.push_back(std::move(owned));
    else
        DestroyNodeNow(std::move(owned));
}

void TDesign::DestroyNodeNow(std::unique_ptr<TNode> node) {
    node->Done();
}

// Empties the design in one go, without calling Done on objects or nodes as the destructor does.
// NextNode and the name counters are not reset.
void TDesign::DiscardContents() {
    if (!Closing) {
        // A listener may end a dialog that removes its own listener.
        std::vector<int> ids;
        for (const auto& entry : listeners_)
            ids.push_back(entry.first);
        // The listeners are told while all objects still exist. Each id is looked up again before
        // its call, since an earlier call may have removed that listener.
        for (TSchematicObject* object : Objects)
            for (int id : ids) {
                const auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                             [id](const auto& entry) { return entry.first == id; });
                if (it != listeners_.end())
                    it->second(*object);
            }
    }
    Objects.TakeAll();
    Nodes.TakeAll();
    pendingNodes_.clear();
    SelectedCount = 0;
    Title.reset();
    changed_ = {};
}

int TDesign::AddDestroyListener(TDestroyListener listener) {
    int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void TDesign::RemoveDestroyListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// Batches nest, and only the outermost one switches the lists to deferring. Each call needs its
// EndBatch; TBatch pairs them by scope.
void TDesign::BeginBatch() {
    if (batchDepth_++ == 0) {
        Objects.SetDeferring(true);
        Nodes.SetDeferring(true);
    }
}

void TDesign::EndBatch() {
    if (--batchDepth_ > 0)
        return;
    Objects.SetDeferring(false);
    Nodes.SetDeferring(false);
    // The nodes are moved out first, so the loop runs over a list of its own. The depth is 0 by
    // now, so a node removed meanwhile is destroyed directly.
    std::vector<std::unique_ptr<TNode>> pending = std::move(pendingNodes_);
    pendingNodes_.clear();
    for (auto& node : pending)
        DestroyNodeNow(std::move(node));
}

TDesign::TBatch::TBatch(TDesign& design) : design_(design) {
    design_.BeginBatch();
}

TDesign::TBatch::~TBatch() {
    design_.EndBatch();
}

// Starts a new walk without touching the nodes, since marks from earlier epochs no longer match.
// After epoch 10 the next walk has 12, and 13 is free for the second search of AreConnected.
void TDesign::ClearVisited() {
    // Shortly before the counter would wrap, the marks are set back to 0, those of parked nodes
    // included, so that an old mark cannot match a new epoch.
    if (visitEpoch_ > 0xFFFFFF00u) {
        for (std::size_t i = 0; i < Nodes.SlotCount(); ++i) {
            if (TNode* node = Nodes.Slot(i))
                node->SetVisitMark(0);
        }
        for (auto& node : pendingNodes_)
            node->SetVisitMark(0);
        visitEpoch_ = 2;
    }
    visitEpoch_ += 2;
}

// Goes by number alone, whether or not the parts are connected, and covers objects as well as
// nodes, so that their copies of the number stay in step.
void TDesign::RenumberAll(std::uint16_t oldNumber, std::uint16_t newNumber) {
    for (std::size_t i = 0; i < Objects.SlotCount(); ++i) {
        if (TSchematicObject* object = Objects.Slot(i))
            object->RenumberNode(oldNumber, newNumber);
    }
    for (std::size_t i = 0; i < Nodes.SlotCount(); ++i) {
        if (TNode* node = Nodes.Slot(i))
            node->RenumberNode(oldNumber, newNumber);
    }
}

} // namespace tervan

namespace tervan {

void TDesign::AddChangedArea(const TRect& area) {
    AddArea(changed_, area);
}

// Hands over the area gathered so far and starts an empty one, so a change is reported once.
TRect TDesign::TakeChangedArea() {
    TRect area = changed_;
    changed_ = TRect{};
    return area;
}

} // namespace tervan
