#pragma once

#include "model/DrawDevice.h"
#include "model/Geometry.h"
#include "model/SchematicObject.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tervan {

struct TComponentDef;
struct TSymbolArc;

struct TPinRecord {
    std::uint16_t Number = 0;
    TNode* Node = nullptr; // not owned: the node belongs to the design's Nodes
};

// One placed instance of a library definition. It draws the definition's
// lines, arcs and pins transformed by its Position, Angle and Mirrored, and
// connects through one node per pin. The pin nodes are moved by the group
// operations, not by the component's own Move.
class TComponent : public TSchematicObject {
public:
    // A component with no definition, name, pins or values, not yet in
    // Objects: the copy buffer and the file reader fill it.
    explicit TComponent(TDesign& owner);
    // Places a new component of library entry libraryIndex: appended to
    // Objects, named from nameNumber, one new node per pin numbered from
    // NextNode. Null (and the memory box) when the lists are full.
    static TComponent* Place(TDesign& owner, std::size_t libraryIndex, TPoint position,
                             int nameNumber);

    std::optional<std::string> Name;
    TComponentDef* Definition = nullptr; // not owned: the library outlives every design
    std::vector<std::optional<std::string>> Values;
    std::vector<TPinRecord> Pins;
    bool Mirrored = false;
    TPoint Position;

    TPoint MapPoint(TPoint p) const;
    void MapArcVectors(TVector32& start, TVector32& end) const;
    TArc MapArc(const TSymbolArc& arc) const;
    // The mapped point of pin i.
    TPoint PinPoint(std::size_t index) const;
    // max(Width, Height) of the symbol.
    int SymbolSize() const;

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
    TObjectKind Kind() const override { return okComponent; }

protected:
    // Steps 3 to 6 of placing: definition, name, pins on new nodes, values.
    void Build(std::size_t libraryIndex, int nameNumber);

    template <class T>
    static T* PlaceAs(TDesign& owner, std::size_t libraryIndex, TPoint position, int nameNumber);

private:
    bool QuickReject(const TRect& r) const;
};

// The name a placed object of the definition gets for a name number: the
// first character of DefText and the number, "VSTAT" and "VDUMMY" and the
// number for the V-Meter and the A-Meter; none for the others.
std::optional<std::string> PlacedName(const TComponentDef& def, int number);
// The name a pasted object gets: as placed, except "VMeter" and the number
// for the A-Meter and none for the V-Meter.
std::optional<std::string> PastedName(const TComponentDef& def, int number);

// Is the object one of the component kinds (component, ground, meter, subcircuit)?
bool IsComponentKind(TObjectKind kind);
inline TComponent* AsComponent(TSchematicObject* object) {
    return object && IsComponentKind(object->Kind()) ? static_cast<TComponent*>(object) : nullptr;
}

} // namespace tervan
