#pragma once

#include "model/Node.h"
#include "model/ObjectList.h"
#include "model/SchematicObject.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tervan {

class TComponent;
class TDrawDevice;
class TViewHooks;
class TWire;

// One schematic: the objects and nodes of an editor window with the counters
// that name components and number nets, and the group operations the editor
// calls in its gestures.
//
// Objects and Nodes own their entries in creation (or file) order; the order
// is part of the file format and of every rule. After every public operation:
// each wire is listed once in the Attached list of each of its nodes and its
// ends lie on them; no node without attachments stays in Nodes; everything
// joined by wires carries one net number, and a net with a ground carries 0
// (CheckDesign verifies this). No list grows beyond MaxCollectionItems and no
// net number reaches NoNumber through the counter.
class TDesign {
public:
    explicit TDesign(TViewHooks* hooks = nullptr);
    ~TDesign();
    TDesign(const TDesign&) = delete;
    TDesign& operator=(const TDesign&) = delete;

    TObjectList<TSchematicObject> Objects;
    TObjectList<TNode> Nodes;
    // One counter per library definition, in library order: the next number
    // for a new component's name. All start at 1.
    std::vector<int> NameCounters;
    std::uint16_t NextNode = 1;
    std::uint16_t SelectedCount = 0;
    std::optional<std::string> Title;
    std::string FileName;
    // Set while the design is destroyed; no object draws anything then.
    bool Closing = false;

    bool IsClosing() const { return Closing; }
    TViewHooks& Hooks() const { return *hooks_; }
    void SetHooks(TViewHooks* hooks);

    // ---- queries
    // The first object of Objects whose HitTest accepts the point, among
    // those the filter accepts (all without one).
    using TObjectFilter = std::function<bool(const TSchematicObject&)>;
    TSchematicObject* FindObjectAt(TPoint point, int tolerance,
                                   const TObjectFilter& accept = {}) const;
    // The first non-floating node, else the first non-floating wire, whose
    // NodeAt answers; the point is snapped. A node to leave out may be named
    // (the corner of the wire being finished).
    TSchematicObject* FindConnectionAt(TPoint& point, int tolerance,
                                       const TNode* skip = nullptr) const;
    // The same, giving the node number found or -1.
    int FindConnectionNumberAt(TPoint& point, int tolerance, const TNode* skip = nullptr) const;

    // ---- counters
    // The name number for a new component of the definition; the counter grows.
    int TakeNameNumber(std::size_t libraryIndex);
    // A fresh net number. When the counter would reach NoNumber, every net is
    // first renumbered densely (0 stays 0).
    std::uint16_t TakeNextNode();
    // count consecutive fresh numbers (the first is returned, NextNode moves
    // past them); none when even a dense renumbering leaves no room.
    std::optional<std::uint16_t> ReserveNumbers(unsigned count);
    // Renumbers every net 1, 2, ... in the order of their numbers; 0 and
    // NoNumber stay. NextNode follows the last.
    void RenumberNetsDensely();

    // Is there room for that many more entries in Objects and Nodes? When not,
    // the memory box is shown.
    bool HasRoom(std::size_t objects, std::size_t nodes = 0) const;
    bool HasRoomQuietly(std::size_t objects, std::size_t nodes = 0) const;

    // SelectedCount by delta, never below 0.
    void CountSelected(int delta);

    // ---- lifetimes
    // Takes the object out of Objects and destroys it through Done.
    void DestroyObject(TSchematicObject* object);
    // Takes an emptied node out of Nodes and destroys it through Done (in a
    // batch, when the batch ends).
    void RemoveNode(TNode* node);

    // Empties the design for contents decoded anew (undo): every object is
    // reported to the destroy listeners, then objects and nodes are discarded
    // without touching one another. The counters stay.
    void DiscardContents();

    // Listeners told about every object destroyed through Done while the
    // design is not closing (so that a reference to it, e.g. a DC analysis
    // source or an open properties dialog, can be dropped).
    using TDestroyListener = std::function<void(TSchematicObject&)>;
    int AddDestroyListener(TDestroyListener listener);
    void RemoveDestroyListener(int id);

    // A batch: removals from the lists leave empty slots and emptied nodes
    // wait, until the outermost batch ends; then the lists are compacted and
    // the waiting nodes destroyed. Every group operation runs as one.
    class TBatch {
    public:
        explicit TBatch(TDesign& design);
        ~TBatch();
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;

    private:
        TDesign& design_;
    };

    // ---- walk marks (the visited flag of the walks)
    void ClearVisited();
    std::uint32_t VisitEpoch() const { return visitEpoch_; }

    // ---- one object
    // Each keeps SelectedCount and draws the object in its new state.
    void Select(TSchematicObject* object, TDrawDevice& device, const TRect& clip);
    void Deselect(TSchematicObject* object, TDrawDevice& device, const TRect& clip);
    void ToggleSelected(TSchematicObject* object, TDrawDevice& device, const TRect& clip);

    // Places library entry libraryIndex (a meter, the ground or a component;
    // the subcircuit entry through PlaceSubcircuit) at the position: selected,
    // counted, drawn, named by its counter (never a name another object
    // carries). Null when the lists are full: the memory box is shown and no
    // name number is used up.
    TComponent* PlaceEntry(std::size_t libraryIndex, TPoint position, TDrawDevice& device,
                           const TRect& clip);
    // The name number for a subcircuit about to be placed (taken before its
    // type is chosen, so a cancelled choice uses it up).
    int TakeSubcircuitNumber();
    // Places the named subcircuit of the global subcircuit file with that
    // name number. Null when the file holds no such subcircuit, or when the
    // lists are full (the memory box; the number is given back then).
    TComponent* PlaceSubcircuit(const std::string& name, int nameNumber, TPoint position,
                                TDrawDevice& device, const TRect& clip);

    // ---- the area the operations changed
    // Wires that changed their ends, wires made or destroyed and node dots
    // erased add their boxes here, so a gesture repaints exactly what its
    // operations touched (bends, clean-up, merged nodes).
    void AddChangedArea(const TRect& area);
    TRect TakeChangedArea();

    // ---- selection
    void DeselectAll(TDrawDevice& device, const TRect& clip);
    void MarkInRect(TDrawDevice& device, const TRect& clip, TPoint a, TPoint b);
    // The live marking of the four rectangle modes: which unselected objects
    // the rectangle from a to b marks. Inside with the border: those that
    // touch it (MarkInRect); inside without: those wholly inside touching no
    // edge; outside with the border: those not wholly inside (touching an
    // edge or lying outside); outside without: those not touching it at all.
    enum TRectSelect : std::uint8_t { rsInsideBorder, rsInside, rsOutsideBorder, rsOutside };
    void MarkByRect(TDrawDevice& device, const TRect& clip, TPoint a, TPoint b, TRectSelect mode);
    void CommitMarked(TDrawDevice& device, const TRect& clip);
    bool IsCompleteGroup() const;

    // ---- transforming the selection
    // area grows by the moved objects' boxes before the move and by what the
    // node rules changed. False (nothing moved, the memory box shown) when
    // the bends of this step would not fit into the lists.
    bool MoveSelection(TDrawDevice& device, const TRect& clip, int dx, int dy, TRect& area);
    // False (nothing done) when the selection is not a complete group. bounds
    // is the selection's box before the transform with everything the
    // transform changed.
    bool RotateSelection(TDrawDevice& device, const TRect& clip, TRect& bounds);
    bool MirrorSelection(TDrawDevice& device, const TRect& clip, TRect& bounds);
    void DeleteSelection(TDrawDevice& device, const TRect& clip);

    // ---- connectivity
    bool IsGrounded(const TNode* node);
    bool AreConnected(const TNode* a, const TNode* b);
    void PropagateNodeNumber(TNode* node, std::uint16_t number);
    // -1 takes part as NoNumber.
    void JoinNets(int first, int second);

    // ---- wires
    TNode* StartNodeAt(TPoint& point, int tolerance);
    TNode* ConnectWireEnd(TPoint& point, int tolerance, const TNode* skip = nullptr);
    TNode* SplitWireAt(TWire* wire, TPoint point);

    // ---- clean-up
    // The result is the area the clean-up changed.
    TRect CleanUp();
    void RemoveZeroWires();
    void ResolveOverlaps();
    void RemoveRedundantNodes();

private:
    void BeginBatch();
    void EndBatch();
    void DestroyNodeNow(std::unique_ptr<TNode> node);
    void RenumberAll(std::uint16_t oldNumber, std::uint16_t newNumber);

    TViewHooks* hooks_;
    int batchDepth_ = 0;
    std::vector<std::unique_ptr<TNode>> pendingNodes_;
    std::uint32_t visitEpoch_ = 2;
    TRect changed_{};
    std::vector<std::pair<int, TDestroyListener>> listeners_;
    int nextListenerId_ = 1;
};

} // namespace tervan
