#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>

namespace tervan {

class TDesign;
class TDrawDevice;
class TNode;
template <class T> class TObjectList;

// The kind codes; also the type byte of each object in the design file.
enum TObjectKind : std::uint8_t {
    okWire = 0,
    okComponent = 1,
    okGround = 2,
    okMeter = 3,
    okNode = 4,
    okSubcircuit = 5
};

// The drawing states; the state decides the pen colour.
enum TObjectState : std::uint8_t { osSelected = 0, osNormal = 1, osMarked = 2, osErasing = 3 };

inline constexpr std::uint16_t ofDialogOpen = 0x04; // a properties dialog shows the object
inline constexpr std::uint16_t ofVisited = 0x08;  // kept for the flag layout; walks use TNode marks
inline constexpr std::uint16_t ofFloating = 0x10; // the wire being drawn and its loose end

// The net number of a node that belongs to no net yet.
inline constexpr std::uint16_t NoNumber = 65535;

// One list holds at most this many entries (one 64 KB block of 4-byte references).
inline constexpr std::size_t MaxCollectionItems = 16380;

// The common base of everything a design holds. An object belongs to exactly
// one design and sits in one of its two lists (Objects or Nodes), which own it.
//
// The lifetime operations of the object model map onto C++ as follows:
// Done is TDesign::DestroyObject / the node removal of TNode::Detach, which
// call the virtual Done() below to detach from other objects and then free
// the object; Discard is plain destruction, which never touches other
// objects. Storing is done by the design file writer from the public fields.
class TSchematicObject {
public:
    explicit TSchematicObject(TDesign& owner) : Owner(&owner) {}
    virtual ~TSchematicObject() = default;
    TSchematicObject(const TSchematicObject&) = delete;
    TSchematicObject& operator=(const TSchematicObject&) = delete;

    std::uint16_t Flags = 0;
    TDesign* Owner;
    TObjectState State = osSelected;
    std::int16_t Angle = 0;

    // Detaches the object from the nodes it hangs on (nodes left empty go).
    // Called once, right before the object is freed through Done.
    virtual void Done() {}
    virtual void Mirror(TDrawDevice& device, const TRect& clip, int axisX) = 0;
    // Rotates about the centre by the design's rotation step.
    virtual void Rotate(TDrawDevice& device, const TRect& clip, TPoint centre) = 0;
    virtual bool HitTest(TPoint point, int tolerance) const = 0;
    virtual bool IntersectsRect(const TRect& r) const = 0;
    virtual void Draw(TDrawDevice& device, const TRect& clip) = 0;
    // The node number of the connection at the point, the point snapped onto
    // it; -1 when there is none.
    virtual int NodeAt(TPoint& point, int tolerance) const = 0;
    virtual void Move(TDrawDevice& device, const TRect& clip, int dx, int dy) = 0;
    // Adds the object's box to r (an empty r is replaced).
    virtual void GetBounds(TRect& r) const = 0;
    virtual void RenumberNode(std::uint16_t oldNumber, std::uint16_t newNumber) = 0;
    virtual void ChangeConnect(TNode* oldNode, TNode* newNode) = 0;
    virtual void SetNodeNumber(const TNode* node, std::uint16_t number) = 0;
    virtual void PointFromConnect(TPoint& point, const TNode* node) const = 0;
    virtual TObjectKind Kind() const = 0;

    // Draws the object in the background colour, keeping its state.
    void Erase(TDrawDevice& device, const TRect& clip);

private:
    template <class T> friend class TObjectList;
    int listIndex_ = -1; // position in the owning list; -1 when not listed
};

} // namespace tervan
