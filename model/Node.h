#pragma once

#include "model/SchematicObject.h"
#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tervan {

class TWire;

enum TAttachmentState : std::uint8_t { asAllSelected = 0, asNoneSelected = 1, asMixed = 2 };

// A connection point: a position, a net number and the wires and components
// attached here (not owned). A node whose last attachment goes is removed
// from the design and destroyed.
//
// Move, Rotate and Mirror are the follow-up rules that keep the wires
// straight and attached after the selected objects around the node have
// been transformed.
class TNode final : public TSchematicObject {
public:
    // The node on its own, not yet in Nodes (the file reader's form).
    TNode(TDesign& owner, TPoint position = {}, std::uint16_t number = NoNumber);
    // A new node appended to the design's Nodes, with its first attachment.
    static TNode* Create(TDesign& owner, TPoint position, std::uint16_t number,
                         TSchematicObject* first = nullptr);

    TPoint Position;
    std::uint16_t Number = NoNumber;
    std::vector<TSchematicObject*> Attached;

    void Attach(TSchematicObject* object);
    // Removes one occurrence; a node left empty leaves the design.
    void Detach(TSchematicObject* object);
    TAttachmentState NodeState() const;
    // The (n + 1)-th wire in Attached order, or null.
    TWire* NthWire(std::size_t n) const;

    // How many wires (and as many nodes) the move rule of this node would
    // add for a step now: the bends of a mixed node.
    std::size_t MoveAdds() const;

    // The walk mark (the visited flag): set since the design's last ClearVisited.
    bool Visited() const;
    void SetVisited();
    bool VisitedBy(std::uint32_t mark) const { return visitMark_ == mark; }
    void SetVisitMark(std::uint32_t mark) { visitMark_ = mark; }

    void Done() override;
    void Mirror(TDrawDevice& device, const TRect& clip, int axisX) override;
    void Rotate(TDrawDevice& device, const TRect& clip, TPoint centre) override;
    bool HitTest(TPoint point, int tolerance) const override;
    bool IntersectsRect(const TRect& r) const override;
    void Draw(TDrawDevice& device, const TRect& clip) override;
    int NodeAt(TPoint& point, int tolerance) const override;
    void Move(TDrawDevice& device, const TRect& clip, int dx, int dy) override;
    void GetBounds(TRect& r) const override;
    void RenumberNode(std::uint16_t oldNumber, std::uint16_t newNumber) override;
    void ChangeConnect(TNode*, TNode*) override {}
    void SetNodeNumber(const TNode*, std::uint16_t) override {}
    void PointFromConnect(TPoint&, const TNode*) const override {}
    TObjectKind Kind() const override { return okNode; }

private:
    void EraseDot(TDrawDevice& device, const TRect& clip);
    void MoveBy(int dx, int dy);
    void FollowWires(TDrawDevice& device);
    void MoveWireAndComponent(TDrawDevice& device, const TRect& clip, TWire* wire,
                              TSchematicObject* component, int dx, int dy);
    void MoveMany(TDrawDevice& device, const TRect& clip, int dx, int dy);
    // Of a node between selected and unselected objects: the wire that is the
    // only selected object, else the wire that is the only unselected one; that
    // wire bends where the node moves. Null when there is none.
    TWire* LoneWire() const;
    void Transform(TDrawDevice& device, bool rotate, TPoint centre, int axisX);

    std::uint32_t visitMark_ = 0;
};

} // namespace tervan
