/*
 * Places library symbols in a design, then draws, hit-tests, moves and reconnects them. Placement
 * checks the library index and the design's room, appends the object, sets its position and lets
 * Build name it and create its nodes and values. The symbol's coordinates stay untouched in the
 * shared definition; MapPoint, MapArcVectors and MapArc turn, shift and mirror them on use, so a
 * gesture changes just Position, Angle and Mirrored. Pins follows the order of the definition's
 * pins, and Values that of its parameters.
 */
#include "model/Component.h"

#include "library/ComponentLibrary.h"
#include "model/ComponentLabel.h"
#include "model/Design.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Subcircuit.h"
#include "model/ViewHooks.h"
#include "platform/MessageService.h"
#include "shell/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace tervan {

namespace {

// An empty text and a missing one are treated alike, so a stored value is either absent or has
// content.
std::optional<std::string> OptionalText(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

// Reflects an angle in a vertical axis, adding a full turn above 180 so the result does not go
// negative there: 30 becomes 150 and 270 stays 270.
int MirrorArcAngle(int angle) {
    return angle > 180 ? 540 - angle : 180 - angle;
}

} // namespace

namespace {

// Joins the first character of DefText to the number, so a text starting with R and number 3 give
// R3. Without a text there is no letter name, and the caller falls back on the definition's name.
std::optional<std::string> LetterName(const TComponentDef& def, int number) {
    const auto& defText = def.Parameters.DefText;
    if (defText && !defText->empty())
        return std::string(1, (*defText)[0]) + std::to_string(number);
    return std::nullopt;
}

} // namespace

std::optional<std::string> PlacedName(const TComponentDef& def, int number) {
    if (auto name = LetterName(def, number))
        return name;
    if (def.Name == "&A-Meter")
        return "VDUMMY" + std::to_string(number);
    if (def.Name == "&V-Meter")
        return "VSTAT" + std::to_string(number);
    return std::nullopt;
}

// Differs from PlacedName for meters without a letter: the A-Meter gets another prefix and the
// V-Meter gets no name.
std::optional<std::string> PastedName(const TComponentDef& def, int number) {
    if (auto name = LetterName(def, number))
        return name;
    if (def.Name == "&A-Meter")
        return "VMeter" + std::to_string(number);
    return std::nullopt;
}

bool IsComponentKind(TObjectKind kind) {
    return kind == okComponent || kind == okGround || kind == okMeter || kind == okSubcircuit;
}

TComponent::TComponent(TDesign& owner) : TSchematicObject(owner) {}

template <class T>
T* TComponent::PlaceAs(TDesign& owner, std::size_t libraryIndex, TPoint position, int nameNumber) {
    if (libraryIndex >= ComponentLibrary.Count())
        return nullptr;
    const TComponentDef& def = ComponentLibrary.At(libraryIndex);
    // Asks for one object and a node per pin before anything is created, so a refusal leaves the
    // design unchanged.
    if (!owner.HasRoom(1, def.Symbol.NodePoints.size()))
        return nullptr;
    // The design owns the new object; callers get a borrowed pointer.
    auto* object = static_cast<T*>(owner.Objects.Append(std::make_unique<T>(owner)));
    // Must come before Build, which maps the pins through Position to place their nodes.
    object->Position = position;
    object->Build(libraryIndex, nameNumber);
    return object;
}

TComponent* TComponent::Place(TDesign& owner, std::size_t libraryIndex, TPoint position,
                              int nameNumber) {
    return PlaceAs<TComponent>(owner, libraryIndex, position, nameNumber);
}

TGround* TGround::Place(TDesign& owner, std::size_t libraryIndex, TPoint position, int nameNumber) {
    return PlaceAs<TGround>(owner, libraryIndex, position, nameNumber);
}

TMeter* TMeter::Place(TDesign& owner, std::size_t libraryIndex, TPoint position, int nameNumber) {
    TMeter* meter = PlaceAs<TMeter>(owner, libraryIndex, position, nameNumber);
    // The mode is chosen after Build because that sets Definition; a refused placement returns
    // null and is skipped.
    if (meter)
        meter->MeterMode = meter->Definition->Name == "&V-Meter" ? 0 : 6;
    return meter;
}

TSubcircuit* TSubcircuit::PlaceDefinition(TDesign& owner, std::size_t libraryIndex, TPoint position,
                                          int nameNumber) {
    return PlaceAs<TSubcircuit>(owner, libraryIndex, position, nameNumber);
}

void TComponent::Build(std::size_t libraryIndex, int nameNumber) {
    Mirrored = false;
    Name.reset();
    State = osSelected;
    // Points into the library rather than copying, so the definition has to outlive the component.
    // PlaceAs has already checked the index.
    Definition = &ComponentLibrary.At(libraryIndex);
    Values.clear();
    Pins.clear();

    Name = PlacedName(*Definition, nameNumber);

    for (TPoint point : Definition->Symbol.NodePoints) {
        // Ground pins are node 0 and use up no number; other pins take the next one from the
        // design.
        std::uint16_t number = Kind() == okGround ? 0 : Owner->TakeNextNode();
        TNode* node = TNode::Create(*Owner, MapPoint(point), number, this);
        // Pins are added in the order of NodePoints, which lets PinPoint(i) give the place of
        // Pins[i].
        Pins.push_back({number, node});
    }

    // One entry is pushed per parameter, even an absent one, so that indices match Params. A
    // required value or string starts as "0".
    for (const TParamDef& param : Definition->Parameters.Params) {
        if (param.Kind == pkValue || param.Kind == pkString)
            Values.push_back(param.Optional ? std::nullopt : std::optional<std::string>("0"));
        else
            Values.push_back(OptionalText(param.DefaultName));
    }
}

// The order is fixed: turn, shift, then mirror about the component's own X. With Angle 0,
// Position.X 100 and p.X 20, the point lands at 120, or at 80 when mirrored.
TPoint TComponent::MapPoint(TPoint p) const {
    RotateVector(p, Angle);
    TPoint mapped{ClampCoord(static_cast<long long>(p.X) + Position.X),
                  ClampCoord(static_cast<long long>(p.Y) + Position.Y)};
    if (Mirrored)
        mapped.X = ClampCoord(2LL * Position.X - mapped.X);
    return mapped;
}

void TComponent::MapArcVectors(TVector32& start, TVector32& end) const {
    RotateVector(start, Angle);
    RotateVector(end, Angle);
    if (Mirrored) {
        // Mirroring reverses the sweep, so the ends change places as well as sides. An arc from
        // (100, 0) to (0, 100) becomes one from (0, 100) to (-100, 0).
        std::swap(start, end);
        start.X = -start.X;
        end.X = -end.X;
    }
}

// The angle form of the arc for the hit and rectangle tests, whereas Draw uses the end vectors.
// Mirroring swaps the ends here too: 0 to 90 becomes 90 to 180.
TArc TComponent::MapArc(const TSymbolArc& arc) const {
    TArc mapped;
    mapped.Centre = MapPoint({arc.CenterX, arc.CenterY});
    mapped.Radius = arc.Radius;
    int start = arc.StartAngle + Angle;
    int end = arc.EndAngle + Angle;
    if (Mirrored) {
        mapped.StartAngle = MirrorArcAngle(end);
        mapped.EndAngle = MirrorArcAngle(start);
    } else {
        mapped.StartAngle = start;
        mapped.EndAngle = end;
    }
    return mapped;
}

TPoint TComponent::PinPoint(std::size_t index) const {
    // Without a definition, or past the last pin, the component's own position stands in.
    if (!Definition || index >= Definition->Symbol.NodePoints.size())
        return Position;
    return MapPoint(Definition->Symbol.NodePoints[index]);
}

int TComponent::SymbolSize() const {
    if (!Definition)
        return 0;
    // The larger side gives a square that still holds when a quarter turn swaps width and height.
    return std::max(Definition->Symbol.Width, Definition->Symbol.Height);
}

namespace {

bool BoxesOverlap(const TRect& a, const TRect& b) {
    const TBox x = Normalise(a);
    const TBox y = Normalise(b);
    return x.MinX <= y.MaxX && y.MinX <= x.MaxX && x.MinY <= y.MaxY && y.MinY <= x.MaxY;
}

} // namespace

// True when the rectangle misses the symbol's square. With size 41 at X 100 the square starts at
// 80, so a box ending at 79 is rejected and one ending at 80 is kept.
bool TComponent::QuickReject(const TRect& r) const {
    int h = SymbolSize() / 2;
    TBox box = Normalise(r);
    return box.MaxX < Position.X - h || box.MinX > Position.X + h || box.MaxY < Position.Y - h ||
           box.MinY > Position.Y + h;
}

void TComponent::Draw(TDrawDevice& device, const TRect& clip) {
    if (device.IsNull() || Owner->Closing || !Definition)
        return;
    // The label is drawn (and erased) with its symbol, in the same colour.
    std::optional<TComponentLabel> label;
    if (Settings.ShowLabels)
        label = LayOutLabel(*this);
    // Symbol and label are tested separately, since the label may reach into the clip area while
    // the symbol does not, and the reverse.
    const bool symbolShown = !QuickReject(clip);
    const bool labelShown = label && BoxesOverlap(label->Box, clip);
    if (!symbolShown && !labelShown)
        return;
    device.SetPen(StateColour(State));
    device.SetBrush(std::nullopt);
    if (labelShown)
        device.Text(label->Anchor, label->Text, TComponentLabel::TextHeight, label->HAlign,
                    label->VAlign);
    if (!symbolShown)
        return;
    const TSymbol& symbol = Definition->Symbol;
    for (const TSymbolArc& arc : symbol.Arcs) {
        TVector32 start{arc.StartX, arc.StartY};
        TVector32 end{arc.EndX, arc.EndY};
        MapArcVectors(start, end);
        device.Arc(MapPoint({arc.CenterX, arc.CenterY}), arc.Radius, start, end);
    }
    for (const TSymbolLine& line : symbol.Lines)
        device.Line(MapPoint({line.X1, line.Y1}), MapPoint({line.X2, line.Y2}));
    for (TPoint pin : symbol.NodePoints) {
        TPoint p = MapPoint(pin);
        device.Ellipse(
            {ClampCoord(p.X - 2), ClampCoord(p.Y - 2), ClampCoord(p.X + 2), ClampCoord(p.Y + 2)});
    }
}

bool TComponent::IntersectsRect(const TRect& r) const {
    if (!Definition || QuickReject(r))
        return false;
    const TSymbol& symbol = Definition->Symbol;
    for (TPoint pin : symbol.NodePoints) {
        if (PointInRect(MapPoint(pin), r))
            return true;
    }
    for (const TSymbolLine& line : symbol.Lines) {
        if (SegmentTouchesRect(MapPoint({line.X1, line.Y1}), MapPoint({line.X2, line.Y2}), r))
            return true;
    }
    for (const TSymbolArc& arc : symbol.Arcs) {
        if (ArcTouchesRect(MapArc(arc), r))
            return true;
    }
    return false;
}

bool TComponent::HitTest(TPoint point, int tolerance) const {
    if (!Definition)
        return false;
    // Within the GetBounds box, borders included.
    const int h = SymbolSize() / 2 + 1;
    // The tolerance does not widen this box: with size 41, a point 22 away from Position misses
    // whatever the tolerance.
    if (std::abs(point.X - Position.X) > h || std::abs(point.Y - Position.Y) > h)
        return false;
    const TSymbol& symbol = Definition->Symbol;
    for (TPoint pin : symbol.NodePoints) {
        // Pins get twice the tolerance of lines and arcs, which makes them easier to hit.
        if (PointNearPoint(point, MapPoint(pin), 2 * tolerance))
            return true;
    }
    for (const TSymbolLine& line : symbol.Lines) {
        if (PointNearSegment(point, MapPoint({line.X1, line.Y1}), MapPoint({line.X2, line.Y2}),
                             tolerance))
            return true;
    }
    for (const TSymbolArc& arc : symbol.Arcs) {
        if (PointNearArc(point, MapArc(arc), tolerance))
            return true;
    }
    return false;
}

// On a hit, point is moved exactly onto the pin and its node number is returned. A miss is -1
// because 0 is a real number, used by ground pins. Where pins lie close together, the first in
// order wins.
int TComponent::NodeAt(TPoint& point, int tolerance) const {
    if (!Definition)
        return -1;
    std::size_t count = std::min(Pins.size(), Definition->Symbol.NodePoints.size());
    for (std::size_t i = 0; i < count; ++i) {
        TPoint pin = PinPoint(i);
        if (PointNearPoint(point, pin, tolerance)) {
            point = pin;
            return Pins[i].Number;
        }
    }
    return -1;
}

// If several pins share the node, the first one gives the point. If none does, point keeps its
// value and a message is shown.
void TComponent::PointFromConnect(TPoint& point, const TNode* node) const {
    for (std::size_t i = 0; i < Pins.size(); ++i) {
        if (Pins[i].Node == node) {
            point = PinPoint(i);
            return;
        }
    }
    ShowMessage("Application error", "PointFromConnect returned NIL\rPlease report this error",
                MsgIcon::None, MsgButtons::Ok);
}

void TComponent::Move(TDrawDevice& device, const TRect& clip, int dx, int dy) {
    // Erasing has to come first, while Position still says where the symbol was drawn. The nodes
    // are not moved here.
    Erase(device, clip);
    Position = Offset(Position, dx, dy);
    Draw(device, clip);
}

void TComponent::Rotate(TDrawDevice& device, const TRect& clip, TPoint centre) {
    Erase(device, clip);
    int step = Owner->Hooks().RotationStep();
    TVector32 offset{Position.X - centre.X, Position.Y - centre.Y};
    RotateVector(offset, step);
    // MapPoint mirrors after turning, so a mirrored symbol has to turn the other way inside to
    // follow the step on screen: Angle 90 with step 90 becomes 0. The offset from the centre
    // always takes the plain step.
    int applied = Mirrored ? -step : step;
    Angle = ReduceComponentAngle(Angle + applied);
    Position = {ClampCoord(static_cast<long long>(centre.X) + offset.X),
                ClampCoord(static_cast<long long>(centre.Y) + offset.Y)};
    Draw(device, clip);
}

void TComponent::Mirror(TDrawDevice& device, const TRect& clip, int axisX) {
    Erase(device, clip);
    // With the axis at 100, a position of 130 goes to 70. Angle stays, because MapPoint applies
    // the mirroring after the turn.
    Position.X = ClampCoord(2LL * axisX - Position.X);
    Mirrored = !Mirrored;
    Draw(device, clip);
}

void TComponent::GetBounds(TRect& r) const {
    // The extra unit is a margin round the symbol and gives the same box as HitTest: size 41
    // reaches 21 to each side.
    int h = SymbolSize() / 2 + 1;
    AddBounds(r, SquareAround(Position, h));
}

void TComponent::RenumberNode(std::uint16_t oldNumber, std::uint16_t newNumber) {
    for (TPinRecord& pin : Pins) {
        if (pin.Number == oldNumber)
            pin.Number = newNumber;
    }
}

void TComponent::ChangeConnect(TNode* oldNode, TNode* newNode) {
    if (oldNode == newNode || !newNode)
        return;
    // The pins are counted beforehand so that the loop can stop right after the last Detach, when
    // oldNode may no longer exist. Attach and Detach are called once per pin, not once per
    // component.
    auto left = std::count_if(Pins.begin(), Pins.end(),
                              [&](const TPinRecord& pin) { return pin.Node == oldNode; });
    for (TPinRecord& pin : Pins) {
        if (left == 0)
            break;
        if (pin.Node != oldNode)
            continue;
        --left;
        pin.Node = newNode;
        oldNode->Detach(this); // the last one may free the old node
        newNode->Attach(this);
    }
}

// Finds pins by their node, unlike RenumberNode, which goes by the old number.
void TComponent::SetNodeNumber(const TNode* node, std::uint16_t number) {
    for (TPinRecord& pin : Pins) {
        if (pin.Node == node)
            pin.Number = number;
    }
}

void TComponent::Done() {
    for (TPinRecord& pin : Pins) {
        TNode* node = pin.Node;
        // Cleared before Detach, which may free the node, so no pin keeps a stale pointer and a
        // second call finds nothing to do.
        pin.Node = nullptr;
        if (node)
            node->Detach(this);
    }
}

} // namespace tervan
