/*
 * Checks single wires and nodes by calling them directly: detaching, moving, turning, drawing and
 * hit-testing. The tests build small drawings with the fixture's helpers, then compare the model's
 * own fields, the primitives recorded by device, and the messages and repaint areas recorded by
 * boxes and hooks. What device and boxes record accumulates, so they are cleared right before the
 * calls whose output is counted. Erasing appears as drawing in white, so the order of the
 * primitives matters as well as their number.
 */
#include "ModelFixture.h"

namespace tervan::test {
namespace {

using WireNodeTest = ModelTest;

// The resistor's two pins give two nodes, each held by the component alone. Detaching it from one
// leaves that node with nothing attached, which takes the node out of design.Nodes.
TEST_F(WireNodeTest, DetachingTheLastObjectRemovesTheNode) {
    TComponent* r = Place(kResistor, {0, 0});
    TNode* pin = r->Pins[0].Node;
    TWire other(design);
    pin->Detach(&other);
    EXPECT_EQ(pin->Attached.size(), 1u) << "an object that is not attached changes nothing";
    EXPECT_EQ(design.Nodes.size(), 2u);
    device.Clear();
    pin->Detach(r);
    EXPECT_EQ(design.Nodes.size(), 1u);
    EXPECT_EQ(device.Count(Primitive::Type::Ellipse, clWhite), 1u) << "the dot is erased";
    // The pin is at (0, -20) and the area reaches two units each way; the larger y comes second,
    // hence -18 before -22.
    EXPECT_EQ(hooks.repaints, (std::vector<TRect>{{-2, -18, 2, -22}})) << "and its spot repainted";
    // The node has left the design, so the component must drop its pointer before anything follows
    // it.
    r->Pins[0].Node = nullptr;
}

TEST_F(WireNodeTest, WireEndOperationsOnAForeignNodeReportAndChangeNothing) {
    DrawWire({0, 0}, {40, 0});
    TWire* wire = Wires().at(0);
    TNode stranger(design, {5, 5}, 9);
    TPoint point{1, 2};
    // Kept from before the calls, to show that neither the wire's end nor its node changed.
    const TPoint end1 = wire->End1;
    TNode* const node1 = wire->Node1;
    boxes.Clear();
    EXPECT_EQ(wire->GetOtherNode(&stranger), nullptr);
    wire->PointFromConnect(point, &stranger);
    wire->PointFromOtherConnect(point, &stranger);
    wire->ChangeConnect(&stranger, wire->Node1);
    wire->RedimNode(device, &stranger);
    wire->RedimNoDC(&stranger);
    // One message per call, in the order of the calls. The comparison is exact, so the carriage
    // returns count, and so does the full stop after NIL that ChangeConnect alone has.
    std::vector<std::string> expected = {
        "GetOtherNode returned NIL\rPlease report this error to the author.",
        "PointFromConnect returned NIL\rPlease report this error to the author.",
        "PointFromOtherConnect returned NIL\rPlease report this error to the author.",
        "ChangeConnect returned NIL.\rPlease report this error to the author.",
        "RedimNode returned NIL\rPlease report this error to the author.",
        "RedimNoDC returned NIL\rPlease report this error to the author.",
    };
    EXPECT_EQ(boxes.Texts(), expected);
    for (const auto& box : boxes.boxes) {
        EXPECT_EQ(box.title, "Application Error");
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
    }
    EXPECT_EQ(point, (TPoint{1, 2}));
    EXPECT_EQ(wire->End1, end1);
    EXPECT_EQ(wire->Node1, node1);
    ExpectValid();
}

TEST_F(WireNodeTest, WireGeometry) {
    DrawWire({0, 0}, {40, 0});
    DrawWire({100, 0}, {100, 30});
    TWire* horizontal = WireBetween({0, 0}, {40, 0});
    TWire* vertical = WireBetween({100, 0}, {100, 30});
    ASSERT_TRUE(horizontal && vertical);
    EXPECT_EQ(horizontal->Angle, 0);
    EXPECT_EQ(vertical->Angle, 90);

    TRect box{};
    horizontal->GetBounds(box);
    // The bounds widen by one unit across the wire but not along it: y runs from 1 to -1 while x
    // stays 0 to 40.
    EXPECT_EQ(box, (TRect{0, 1, 40, -1}));
    // GetBounds extends the rectangle it is given, so without this reset the first wire's bounds
    // would be included.
    box = {};
    vertical->GetBounds(box);
    EXPECT_EQ(box, (TRect{99, 30, 101, 0}));

    // The tolerance is inclusive: two units away still hits, three misses, and a miss leaves the
    // point as it was.
    TPoint near{20, 2};
    EXPECT_EQ(horizontal->NodeAt(near, 2), horizontal->Number);
    EXPECT_EQ(near, (TPoint{20, 0})) << "the point's y moves onto the wire";
    TPoint off{20, 3};
    EXPECT_EQ(horizontal->NodeAt(off, 2), -1);
    EXPECT_EQ(off, (TPoint{20, 3}));
}

TEST_F(WireNodeTest, MovingErasesThenDraws) {
    DrawWire({0, 0}, {40, 0});
    TWire* wire = Wires().at(0);
    wire->State = osSelected;
    device.Clear();
    wire->Move(device, kClip, 0, 10);
    ASSERT_EQ(device.primitives.size(), 2u);
    EXPECT_EQ(device.primitives[0].pen, clWhite);
    EXPECT_EQ(device.primitives[0].points, (std::vector<TPoint>{{0, 0}, {40, 0}}));
    EXPECT_EQ(device.primitives[1].pen, clRed);
    EXPECT_EQ(device.primitives[1].points, (std::vector<TPoint>{{0, 10}, {40, 10}}));
    EXPECT_EQ(wire->State, osSelected);
    device.Clear();
    // Move shifted both ends but left the nodes behind. Only the end at Node1 returns, so the wire
    // now runs from (0, 0) to (40, 10).
    wire->RedimNode(device, wire->Node1); // back onto its node, erased and redrawn
    ASSERT_EQ(device.primitives.size(), 2u);
    EXPECT_EQ(device.primitives[1].points, (std::vector<TPoint>{{0, 0}, {40, 10}}));
}

TEST_F(WireNodeTest, WireRotationAndMirrorAngles) {
    DrawWire({0, 0}, {40, 0});
    TWire* wire = Wires().at(0);
    // A wire's angle stays below 180, as a half turn gives the same line. Mirroring takes 180
    // minus the angle, so 45 gives 135 and 0 stays 0; rotating adds the step, so 170 + 30 = 200
    // becomes 20 and 10 - 30 = -20 becomes 160.
    struct Case {
        int angle, step;
        bool mirror;
        int result;
    } cases[] = {{45, 0, true, 135},  {0, 0, true, 0},      {90, 0, true, 90},
                 {135, 45, false, 0}, {170, 30, false, 20}, {10, -30, false, 160}};
    for (const Case& c : cases) {
        // The angle is set by hand on one reused wire, without regard to where its ends lie; just
        // the angle is compared.
        wire->Angle = static_cast<std::int16_t>(c.angle);
        Settings.RotationAngle = static_cast<std::int16_t>(c.step);
        if (c.mirror)
            wire->Mirror(device, kClip, 0);
        else
            wire->Rotate(device, kClip, {0, 0});
        EXPECT_EQ(wire->Angle, c.result) << c.angle << (c.mirror ? " mirrored" : " rotated");
    }
}

TEST_F(WireNodeTest, NodeDots) {
    // A corner between two wires, a pin with and without a wire, a T-junction.
    TComponent* r = Place(kResistor, {0, 0});
    DrawWire({0, 20}, {40, 20});
    DrawWire({40, 20}, {40, 60});
    DrawWire({20, 20}, {20, -30});
    // A dot marks a pin joined by a wire and the T-junction, where the last wire starts in the
    // middle of the first. A lone pin, a corner of two wires and an open wire end get none.
    struct Case {
        TPoint at;
        bool dot;
    } cases[] = {
        {{0, -20}, false}, {{0, 20}, true}, {{40, 20}, false}, {{20, 20}, true}, {{40, 60}, false}};
    for (const Case& c : cases) {
        TNode* node = NodeAt(c.at);
        ASSERT_NE(node, nullptr) << c.at.X << "," << c.at.Y;
        device.Clear();
        node->Draw(device, kClip);
        EXPECT_EQ(device.Count(Primitive::Type::Ellipse, clBlack), c.dot ? 1u : 0u)
            << c.at.X << "," << c.at.Y;
        if (c.dot) {
            const Primitive& dot = device.primitives.back();
            EXPECT_EQ(dot.brush, clBlack);
            EXPECT_EQ(dot.box, (TRect{static_cast<std::int16_t>(c.at.X - 2),
                                      static_cast<std::int16_t>(c.at.Y - 2),
                                      static_cast<std::int16_t>(c.at.X + 2),
                                      static_cast<std::int16_t>(c.at.Y + 2)}));
        }
    }
    (void)r;
    ExpectValid();
}

TEST_F(WireNodeTest, FindConnectionPrefersNodesAndSkipsEmptyOnes) {
    DrawWire({0, 0}, {40, 0});
    TNode* end = NodeAt({40, 0});
    // This point is within reach of the wire too, but the node wins and the point snaps to it. At
    // (20, 1) no node is near, so the wire answers and only y changes.
    TPoint p{39, 1};
    EXPECT_EQ(design.FindConnectionAt(p, 2), end);
    EXPECT_EQ(p, (TPoint{40, 0}));
    TPoint onWire{20, 1};
    EXPECT_EQ(design.FindConnectionAt(onWire, 2), Wires().at(0));
    EXPECT_EQ(onWire, (TPoint{20, 0}));

    TNode lonely(design, {100, 100}, 3);
    TPoint q{100, 100};
    EXPECT_EQ(lonely.NodeAt(q, 2), -1) << "a node with nothing attached never answers";
    TPoint far{200, 200};
    EXPECT_EQ(design.FindConnectionNumberAt(far, 2), -1);
}

} // namespace
} // namespace tervan::test
