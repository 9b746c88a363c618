/*
 * Turns one ladder layout into three schematics: a design built from model objects and saved, and
 * two texts returned as strings. All three fit their two-pin symbols through Place, which looks
 * for the turn and origin that bring the pins onto the layout's points and throws when none does.
 * The design is built from parts, then wires, and its nets are numbered last, since a net is
 * complete only when its wires are in. The text writers keep no nodes and express connections by
 * coordinates alone.
 */
#include "bench/peers/LadderWriters.h"

#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/Ground.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "platform/MessageService.h"
#include "platform/Profile.h"
#include "simulation/DesignDocument.h"

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

namespace tervan::peers {

namespace {

// Each quarter turn maps (x, y) to (-y, x), which is counterclockwise where y grows upwards.
TLadderPoint Rotated(TLadderPoint p, int quarterTurns) {
    for (int i = 0; i < quarterTurns; ++i)
        p = {-p.Y, p.X};
    return p;
}

// Where a symbol with pins p1 and p2 (relative to its origin) goes, and by how
// many quarter turns it is turned, for its pins to land on a and b.
struct TPlacement {
    TLadderPoint Origin;
    int QuarterTurns = 0;
};

// Compares the vector from the first pin to the second, not just its length, so the part's
// direction is kept. For pins (0, -30) and (0, 30) to land on (0, 0) and (60, 0), three turns give
// (-30, 0) and (30, 0), and the origin becomes (30, 0).
TPlacement Place(TLadderPoint p1, TLadderPoint p2, TLadderPoint a, TLadderPoint b) {
    for (int q = 0; q < 4; ++q) {
        const TLadderPoint r1 = Rotated(p1, q);
        const TLadderPoint r2 = Rotated(p2, q);
        if (r2.X - r1.X == b.X - a.X && r2.Y - r1.Y == b.Y - a.Y)
            return {{a.X - r1.X, a.Y - r1.Y}, q};
    }
    throw std::logic_error("a ladder part does not fit its symbol");
}

std::size_t LibraryIndex(const std::string& name) {
    for (std::size_t i = 0; i < ComponentLibrary.Count(); ++i) {
        if (EqualsNoCase(ComponentLibrary.At(i).Name, name))
            return i;
    }
    throw std::runtime_error("the component library has no " + name);
}

// The casts do not check the range, so coordinates must fit 16 signed bits.
TPoint DesignPoint(TLadderPoint p) {
    return {static_cast<std::int16_t>(p.X), static_cast<std::int16_t>(p.Y)};
}

// Builds the design: parts placed from the library, pins that meet sharing one
// node, wires between nodes; then every net numbered, the ground's 0.
class TTervanBuilder {
public:
    explicit TTervanBuilder(TDesign& design) : design_(design) {}

    void Add(const TLadderPart& part) {
        TComponent* c = nullptr;
        if (part.Kind == TLadderKind::Ground) {
            const std::size_t g = TComponentLibrary::GroundIndex;
            const TPoint pin = ComponentLibrary.At(g).Symbol.NodePoints.at(0);
            c = TGround::Place(
                design_, g,
                {DesignPoint(part.First).X, static_cast<std::int16_t>(part.First.Y - pin.Y)},
                design_.TakeNameNumber(g));
        } else {
            const std::size_t i =
                LibraryIndex(part.Kind == TLadderKind::Source     ? "AC v&oltage source"
                             : part.Kind == TLadderKind::Resistor ? "&Resistor"
                                                                  : "&Capacitor");
            const auto& pins = ComponentLibrary.At(i).Symbol.NodePoints;
            const TPlacement at = Place({pins.at(0).X, pins.at(0).Y}, {pins.at(1).X, pins.at(1).Y},
                                        part.First, part.Second);
            c = TComponent::Place(design_, i, DesignPoint(at.Origin), design_.TakeNameNumber(i));
            if (c) {
                c->Angle = static_cast<std::int16_t>(90 * at.QuarterTurns);
                // The library's source gets a plain 1 here; the text writers use the layout's own
                // "DC 0 AC 1".
                c->Values.at(0) = part.Kind == TLadderKind::Source ? "1" : part.Value;
                c->Name = part.Name;
            }
        }
        if (!c)
            throw std::runtime_error("the design has no room for " + part.Name);
        c->State = osNormal;
        for (std::size_t pin = 0; pin < c->Pins.size(); ++pin) {
            TNode* own = c->Pins[pin].Node;
            own->Position = c->PinPoint(pin);
            // The first pin at a point lends its node to the map, and later pins there move over
            // to it. Where R1 ends, the first pins of C1 and R2 both end up on R1's node,
            // connected without a wire.
            auto [it, fresh] = nodes_.try_emplace(own->Position, own);
            if (!fresh)
                c->ChangeConnect(own, it->second); // the emptied own node goes
        }
    }

    // Wires must be horizontal or vertical, as the angle is either 0 or 90. An end without a pin,
    // such as the corner of a turn, gets a new node.
    void Add(const TLadderWire& wire) {
        TNode* a = NodeAt(DesignPoint(wire.A));
        TNode* b = NodeAt(DesignPoint(wire.B));
        TWire* w = TWire::Create(design_, 0, wire.A.Y == wire.B.Y ? 0 : 90, a, b);
        if (!w)
            throw std::runtime_error("the design has no room for the wires");
        w->State = osNormal;
    }

    // Numbers each net, walking the wires and the components' pins.
    void NumberNets() {
        // Doubles as the visited set: a node gets a placeholder 0 when it is queued, so loops of
        // wires end, and its final number once the whole net is known.
        std::map<TNode*, std::uint16_t> number;
        std::uint16_t next = 1;
        for (TNode* start : design_.Nodes) {
            if (number.contains(start))
                continue;
            std::vector<TNode*> net{start};
            std::vector<TNode*> todo{start};
            bool grounded = false;
            number[start] = 0;
            while (!todo.empty()) {
                TNode* node = todo.back();
                todo.pop_back();
                for (TSchematicObject* object : node->Attached) {
                    if (object->Kind() == okGround)
                        grounded = true;
                    // Only wires lead on to further nodes. A resistor or capacitor separates two
                    // nets, so its other pin is left to another start.
                    if (object->Kind() != okWire)
                        continue;
                    TNode* other = static_cast<TWire*>(object)->OtherNodeOrNull(node);
                    if (other && !number.contains(other)) {
                        number[other] = 0;
                        net.push_back(other);
                        todo.push_back(other);
                    }
                }
            }
            // Grounded nets share 0 without using up a number, so the rest run 1, 2, 3 without
            // gaps.
            const std::uint16_t n = grounded ? 0 : next++;
            for (TNode* node : net)
                number[node] = n;
        }
        // Wires and pins hold their own copies of the number, so these are filled in too. For a
        // wire one end is enough, as both lie in the same net.
        for (TNode* node : design_.Nodes)
            node->Number = number.at(node);
        for (TSchematicObject* object : design_.Objects) {
            if (object->Kind() == okWire) {
                auto* w = static_cast<TWire*>(object);
                w->Number = w->Node1->Number;
            } else if (TComponent* c = AsComponent(object)) {
                for (TPinRecord& pin : c->Pins)
                    pin.Number = pin.Node->Number;
            }
        }
        // The first unused number: two sections give nets 1 to 3, and so 4 here.
        design_.NextNode = next;
    }

private:
    TNode* NodeAt(TPoint p) {
        auto it = nodes_.find(p);
        if (it != nodes_.end())
            return it->second;
        TNode* node = TNode::Create(design_, p, 0);
        nodes_.emplace(p, node);
        return node;
    }

    struct TPointLess {
        bool operator()(TPoint a, TPoint b) const { return a.X != b.X ? a.X < b.X : a.Y < b.Y; }
    };

    TDesign& design_;
    // One node per point. A pin's spare node never enters the map, so no entry is left pointing to
    // one that was given up.
    std::map<TPoint, TNode*, TPointLess> nodes_;
};

std::string Number(int v) {
    return std::to_string(v);
}

} // namespace

// Problems while building, such as a missing library entry or a full design, leave as exceptions;
// false can come only from Write.
bool WriteTervanLadder(const TLadderLayout& layout, const std::string& path,
                       const TDesignView& view) {
    TDesignDocument doc;
    doc.View = view;
    // The source and the ground belong to no section, and a section has two parts: 6 parts make (6
    // - 2) / 2 = 2 sections.
    doc.Design.Title =
        "RC ladder of " + std::to_string((layout.Parts.size() - 2) / 2) + " sections";
    TTervanBuilder builder(doc.Design);
    for (const TLadderPart& part : layout.Parts)
        builder.Add(part);
    for (const TLadderWire& wire : layout.Wires)
        builder.Add(wire);
    builder.NumberNets();
    doc.Analyses.AC.Enabled = true;
    doc.Analyses.AC.Points = "10";
    doc.Analyses.AC.StartFrequency = "1K";
    doc.Analyses.AC.StopFrequency = "1MEG";
    return doc.Write(path);
}

TDesignView WholeLadderView(const TLadderLayout& layout, int width, int height) {
    constexpr int world = 10000; // the editor's drawing area, centred on the origin
    constexpr int margin = 120;  // room for the labels beside the parts
    TLadderPoint low{world, world}, high{-world, -world};
    const auto take = [&](TLadderPoint p) {
        low = {std::min(low.X, p.X), std::min(low.Y, p.Y)};
        high = {std::max(high.X, p.X), std::max(high.Y, p.Y)};
    };
    for (const TLadderPart& part : layout.Parts) {
        take(part.First);
        // A ground's Second stays at (0, 0) and would stretch the box to the origin.
        if (part.Kind != TLadderKind::Ground)
            take(part.Second);
    }
    for (const TLadderWire& wire : layout.Wires) {
        take(wire.A);
        take(wire.B);
    }
    const int spanX = high.X - low.X + 2 * margin;
    const int spanY = high.Y - low.Y + 2 * margin;
    // The tighter direction decides, in whole percent; where the fit would need less than 5, the
    // clamp wins and the ladder overflows the window. One row of 100 sections spans 6120 + 240 =
    // 6360 units, so at 1272 by 800 pixels the zoom is min(20, 266) = 20.
    const int zoom = std::clamp(std::min(100 * width / spanX, 100 * height / spanY), 5, 100);
    TDesignView view;
    view.Zoom = static_cast<std::uint16_t>(zoom);
    // Offsets are scaled distances from the drawing area's upper left corner, so y is measured
    // downwards from 5000. In the same example XPos is (-3120 - 120 + 5000) * 20 / 100 = 352.
    view.XPos = (low.X - margin + world / 2) * zoom / 100;
    view.YPos = (world / 2 - high.Y - margin) * zoom / 100;
    view.XRange = view.YRange = world * zoom / 100;
    return view;
}

std::string XschemLadder(const TLadderLayout& layout) {
    // The format's y grows downwards.
    auto flip = [](TLadderPoint p) { return TLadderPoint{p.X, -p.Y}; };
    std::string text = "v {xschem version=2.8.1 file_version=1.1}\nG {}\nV {}\nS {}\nE {}\n";
    int label = 0;
    for (const TLadderPart& part : layout.Parts) {
        if (part.Kind == TLadderKind::Ground) {
            const TLadderPoint at = flip(part.First);
            text += "C {gnd.sym} " + Number(at.X) + " " + Number(at.Y) + " 0 0 {name=l" +
                    Number(++label) + " lab=0}\n";
            continue;
        }
        const char* symbol = part.Kind == TLadderKind::Source     ? "vsource.sym"
                             : part.Kind == TLadderKind::Resistor ? "res.sym"
                                                                  : "capa.sym";
        // Pins 60 apart match the ladder's pitch, so nothing is scaled. The points are flipped
        // before the fit, so the turn is found in the format's own y direction.
        const TPlacement at = Place({0, -30}, {0, 30}, flip(part.First), flip(part.Second));
        text += std::string("C {") + symbol + "} " + Number(at.Origin.X) + " " +
                Number(at.Origin.Y) + " " + Number(at.QuarterTurns) + " 0 {name=" + part.Name +
                " value=\"" + part.Value + "\"}\n";
    }
    for (const TLadderWire& wire : layout.Wires) {
        const TLadderPoint a = flip(wire.A);
        const TLadderPoint b = flip(wire.B);
        text += "N " + Number(a.X) + " " + Number(a.Y) + " " + Number(b.X) + " " + Number(b.Y) +
                " {}\n";
    }
    return text;
}

std::string LeptonLadder(const TLadderLayout& layout) {
    // The format counts in mils; one ladder unit is 15 of them, so a section
    // is as long as the standard resistor symbol.
    constexpr int kScale = 15;
    auto scaled = [](TLadderPoint p) { return TLadderPoint{p.X * kScale, p.Y * kScale}; };
    auto attribute = [](TLadderPoint at, const std::string& text) {
        return "T " + Number(at.X) + " " + Number(at.Y) + " 5 10 0 1 0 0 1\n" + text + "\n";
    };
    std::string text = "v 20201216 2\n";
    for (const TLadderPart& part : layout.Parts) {
        if (part.Kind == TLadderKind::Ground) {
            const TLadderPoint pin = scaled(part.First);
            text += "C " + Number(pin.X - 100) + " " + Number(pin.Y - 300) + " 1 0 0 gnd-1.sym\n";
            continue;
        }
        const char* symbol = "vdc-1.sym";
        // The source's pins are 1200 apart, 80 ladder units times 15; a layout made with a 60-unit
        // source would make Place throw.
        TLadderPoint p1{300, 1200};
        TLadderPoint p2{300, 0};
        if (part.Kind == TLadderKind::Resistor) {
            symbol = "resistor-1.sym";
            p1 = {0, 100};
            p2 = {900, 100};
        } else if (part.Kind == TLadderKind::Capacitor) {
            symbol = "capacitor-1.sym";
            p1 = {0, 200};
            p2 = {900, 200};
        }
        // A capacitor below an upper row needs (0, -900) from pin to pin and its symbol has (900,
        // 0), so it gets three turns, written as 270.
        const TPlacement at = Place(p1, p2, scaled(part.First), scaled(part.Second));
        text += "C " + Number(at.Origin.X) + " " + Number(at.Origin.Y) + " 1 " +
                Number(90 * at.QuarterTurns) + " 0 " + symbol + "\n{\n" +
                attribute(at.Origin, "refdes=" + part.Name) +
                attribute(at.Origin, "value=" + part.Value) + "}\n";
    }
    for (const TLadderWire& wire : layout.Wires) {
        const TLadderPoint a = scaled(wire.A);
        const TLadderPoint b = scaled(wire.B);
        text +=
            "N " + Number(a.X) + " " + Number(a.Y) + " " + Number(b.X) + " " + Number(b.Y) + " 4\n";
    }
    return text;
}

} // namespace tervan::peers
