#pragma once

#include "model/SchematicObject.h"
#include "platform/Types.h"

#include <cstdint>

namespace tervan {

class TNode;

// A straight segment between two nodes, carrying its net's number. Angle is
// its direction, 0 ... 179 (0 horizontal, 90 vertical). The wire is listed
// once in the Attached list of each of its nodes; its ends lie on them after
// every completed operation.
class TWire final : public TSchematicObject {
public:
    // The wire on its own, attached to nothing (the file reader's form).
    explicit TWire(TDesign& owner);
    // A new wire between two nodes, attached to both (first, then second) and
    // appended to Objects. The caller counts it in SelectedCount if it wants.
    static TWire* Create(TDesign& owner, std::uint16_t number, std::int16_t angle, TNode* first,
                         TNode* second);

    TPoint End1;
    TPoint End2;
    TNode* Node1 = nullptr;
    TNode* Node2 = nullptr;
    std::uint16_t Number = 0;

    // The operations on a wire's ends. Asked about a node that is not at
    // either end, each shows its "returned NIL" box and changes nothing.
    TNode* GetOtherNode(const TNode* node) const;
    void PointFromOtherConnect(TPoint& point, const TNode* node) const;
    void RedimNode(TDrawDevice& device, const TNode* node);
    void RedimNoDC(const TNode* node);

    // The same without the box: null when the node is not an end.
    TNode* OtherNodeOrNull(const TNode* node) const;
    bool IsZeroLength() const { return End1 == End2; }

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
    void ChangeConnect(TNode* oldNode, TNode* newNode) override;
    void SetNodeNumber(const TNode* node, std::uint16_t number) override;
    void PointFromConnect(TPoint& point, const TNode* node) const override;
    TObjectKind Kind() const override { return okWire; }
};

// Leaves the wire behind while the node moves: a new node at the node's
// position takes the wire's end, and a new selected wire perpendicular to it
// joins the node to the new node (SelectedCount + 1). The result is the new
// wire, or null when the lists are full.
TWire* MakeBend(TDrawDevice& device, TWire* wire, TNode* node);

// The "... returned NIL" box of the wire-end operations.
void ReportNil(const char* operation);

} // namespace tervan
