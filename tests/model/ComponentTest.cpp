/*
 * Checks a placed component from end to end: the name, net numbers and values it gets, how turning
 * and mirroring move it and its pins, what a point or a rectangle finds on it, and what it draws.
 * Tests place parts, change their state or the rotation step, and compare exact integer results.
 * Drawing goes to a recording device, so primitives are compared as data, and message boxes are
 * recorded too, so a reported error can be read back.
 */
#include "ModelFixture.h"

namespace tervan::test {
namespace {

using ComponentTest = ModelTest;

// Both counters are set by hand to show that placing uses the current value and then advances it:
// counter 3 gives R3 and leaves 4, and next node 7 gives pins 7 and 8, so the transistor below
// goes on at 9.
TEST_F(ComponentTest, PlacingNamesNumbersPinsAndValues) {
    design.NameCounters[kResistor] = 3;
    design.NextNode = 7;
    TComponent* r = Place(kResistor, {100, 50});
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Name, "R3");
    EXPECT_EQ(design.NameCounters[kResistor], 4);
    ASSERT_EQ(r->Pins.size(), 2u);
    EXPECT_EQ(r->Pins[0].Number, 7);
    EXPECT_EQ(r->Pins[1].Number, 8);
    // A pin sits at the component's position plus its offset in the symbol: (100, 50) with (0,
    // -20) gives (100, 30).
    EXPECT_EQ(r->Pins[0].Node->Position, (TPoint{100, 30}));
    EXPECT_EQ(r->Pins[1].Node->Position, (TPoint{100, 70}));
    EXPECT_EQ(r->Values, (std::vector<std::optional<std::string>>{"0"}));
    EXPECT_EQ(r->State, osSelected);

    TComponent* q = Place(kTransistor, {0, 0});
    EXPECT_EQ(q->Name, "Q1");
    EXPECT_EQ((std::vector<std::uint16_t>{q->Pins[0].Number, q->Pins[1].Number, q->Pins[2].Number}),
              (std::vector<std::uint16_t>{9, 10, 11}));
    EXPECT_EQ(design.NextNode, 12);
    EXPECT_EQ(q->Values, (std::vector<std::optional<std::string>>{"QMOD", std::nullopt}))
        << "a model takes the default name; an optional string is absent, not empty";

    TComponent* g = Place(TComponentLibrary::GroundIndex, {0, -100});
    EXPECT_EQ(g->Kind(), okGround);
    EXPECT_EQ(g->Name, std::nullopt);
    EXPECT_EQ(g->Pins.at(0).Number, 0);
    EXPECT_EQ(design.NextNode, 12) << "ground pins do not use the counter";
    EXPECT_EQ(design.Objects.size(), 3u);
    EXPECT_EQ(design.Nodes.size(), 6u);
    ExpectValid();
}

// The step is added when the part is not mirrored and subtracted when it is: 10 - 45 = -35, which
// becomes 325, and 90 - (-90) = 180. Results above 360 lose whole turns, so 10 + 999 = 1009 gives
// 289, but exactly 360 stays 360.
TEST_F(ComponentTest, RotationAngles) {
    struct Case {
        int angle;
        bool mirrored;
        int step;
        int result;
    } cases[] = {{350, false, 45, 35}, {10, true, 45, 325},   {0, false, 360, 360},
                 {90, true, -90, 180}, {10, false, 999, 289}, {360, false, 90, 90}};
    TComponent* r = Place(kResistor, {0, 0});
    for (const Case& c : cases) {
        r->Angle = static_cast<std::int16_t>(c.angle);
        r->Mirrored = c.mirrored;
        Settings.RotationAngle = static_cast<std::int16_t>(c.step);
        r->Rotate(device, kClip, {0, 0});
        EXPECT_EQ(r->Angle, c.result)
            << c.angle << (c.mirrored ? " mirrored" : "") << " by " << c.step;
    }
}

TEST_F(ComponentTest, RotateAboutACentreAndMirrorTwice) {
    TComponent* r = Place(kResistor, {30, 0});
    r->Rotate(device, kClip, {0, 0});
    EXPECT_EQ(r->Position, (TPoint{0, 30}));
    EXPECT_EQ(r->PinPoint(0), (TPoint{20, 30})) << "the pin at (0,-20) turned by 90";
    // Mirroring about x = 10 maps x to 20 - x and keeps y: the position goes from 0 to 20 and the
    // pin from 20 to 0. A second mirroring undoes the first, and the angle stays as it was.
    r->Mirror(device, kClip, 10);
    EXPECT_EQ(r->Position, (TPoint{20, 30}));
    EXPECT_TRUE(r->Mirrored);
    EXPECT_EQ(r->PinPoint(0), (TPoint{0, 30}));
    r->Mirror(device, kClip, 10);
    EXPECT_EQ(r->Position, (TPoint{0, 30}));
    EXPECT_FALSE(r->Mirrored);
    EXPECT_EQ(r->Angle, 90);
}

TEST_F(ComponentTest, HitTestsStayInsideTheBox) {
    // The resistor measures 11 x 41: the box has half side 41 div 2 + 1 = 21.
    TComponent* r = Place(kResistor, {0, 0});
    TRect box{};
    r->GetBounds(box);
    EXPECT_EQ(box, (TRect{-21, 21, 21, -21}));
    // The pin is 3 across and 1 along from this point, beyond the tolerance of 2 but within the
    // doubled one used for pins.
    EXPECT_TRUE(r->HitTest({3, -21}, 2)) << "near the pin at (0,-20), inside the box";
    EXPECT_FALSE(r->HitTest({0, -22}, 2)) << "within 2 x tolerance of the pin, but outside the box";
    EXPECT_TRUE(r->HitTest({5, 0}, 2)) << "on the zigzag";
    EXPECT_FALSE(r->HitTest({15, 0}, 2));
    EXPECT_EQ(design.FindObjectAt({1, 5}, 2), r);

    // NodeAt also moves the point it is given onto the pin it finds, so p is checked afterwards.
    TPoint p{1, 19};
    EXPECT_EQ(r->NodeAt(p, 2), r->Pins[1].Number);
    EXPECT_EQ(p, (TPoint{0, 20}));
    EXPECT_TRUE(r->IntersectsRect({-30, 10, -4, -10})) << "a zigzag line reaches x = -5";
    EXPECT_FALSE(r->IntersectsRect({-30, 30, -20, -30})) << "inside the box, touching nothing";
}

TEST_F(ComponentTest, DrawingInTheStateColour) {
    TComponent* r = Place(kResistor, {0, 0});
    struct Case {
        TObjectState state;
        TColor colour;
    } cases[] = {
        {osSelected, clRed}, {osNormal, clBlack}, {osMarked, clMagenta}, {osErasing, clWhite}};
    for (const Case& c : cases) {
        device.Clear();
        r->State = c.state;
        r->Draw(device, kClip);
        EXPECT_EQ(device.Count(Primitive::Type::Line, c.colour), 8u);
        auto pins = device.Of(Primitive::Type::Ellipse, c.colour);
        ASSERT_EQ(pins.size(), 2u);
        EXPECT_EQ(pins[0].box, (TRect{-2, -22, 2, -18}));
        EXPECT_EQ(pins[0].brush, std::nullopt) << "hollow pin circles";
        EXPECT_EQ(device.primitives.size(), 10u);
    }
    device.Clear();
    r->Draw(device, {100, 200, 200, 100});
    EXPECT_TRUE(device.primitives.empty()) << "outside the clip rectangle";
    // The same clip rectangle let ten primitives through above, so the empty device shows the
    // effect of Closing alone.
    design.Closing = true;
    r->Draw(device, kClip);
    EXPECT_TRUE(device.primitives.empty()) << "nothing is drawn while closing";
    design.Closing = false;
}

TEST_F(ComponentTest, ArcsUnderRotationAndMirroring) {
    TComponent* l = Place(kCoil, {0, 0});
    const TSymbolArc& arc = l->Definition->Symbol.Arcs.at(0);
    EXPECT_EQ((TVector32{arc.StartX, arc.StartY}), (TVector32{100, 0}));
    EXPECT_EQ((TVector32{arc.EndX, arc.EndY}), (TVector32{-100, 0}));
    // The vectors are 100 long though the radius is 10, and they are rounded: at 45 degrees each
    // part is 70.7, so 71. Mirrored at 45, the start (71, 71) and end (-71, -71) first change the
    // sign of x and then swap, giving (71, -71) and (-71, 71).
    struct Case {
        int angle;
        bool mirrored;
        TVector32 start, end;
        int startAngle, endAngle;
    } cases[] = {
        {0, false, {100, 0}, {-100, 0}, 0, 180},
        {90, false, {0, 100}, {0, -100}, 90, 270},
        {0, true, {100, 0}, {-100, 0}, 0, 180}, // the upper half mirrors onto itself
        // Mirrored: the vectors swap and change side, so the arc still runs
        // counter-clockwise; the hit-test angles come out as stored.
        {90, true, {0, -100}, {0, 100}, 270, 90},
        {45, true, {71, -71}, {-71, 71}, 315, 135},
    };
    for (const Case& c : cases) {
        l->Angle = static_cast<std::int16_t>(c.angle);
        l->Mirrored = c.mirrored;
        device.Clear();
        l->Draw(device, kClip);
        auto arcs = device.Of(Primitive::Type::Arc);
        ASSERT_EQ(arcs.size(), 1u);
        EXPECT_EQ(arcs[0].start, c.start) << c.angle << (c.mirrored ? " mirrored" : "");
        EXPECT_EQ(arcs[0].end, c.end) << c.angle << (c.mirrored ? " mirrored" : "");
        EXPECT_EQ(arcs[0].radius, 10);
        TArc mapped = l->MapArc(arc);
        EXPECT_EQ(mapped.StartAngle, c.startAngle);
        EXPECT_EQ(mapped.EndAngle, c.endAngle);
    }
    l->Angle = 90;
    l->Mirrored = false;
    TArc mapped = l->MapArc(arc);
    TPoint onArc{static_cast<std::int16_t>(mapped.Centre.X - 10), mapped.Centre.Y};
    EXPECT_TRUE(l->HitTest(onArc, 2)) << "the left side of an arc from 90 to 270";
    l->Angle = 300; // 300 ... 480: only points at 300 ... 360 degrees can be found on the arc
    mapped = l->MapArc(arc);
    TPoint below{mapped.Centre.X, static_cast<std::int16_t>(mapped.Centre.Y + 10)};
    EXPECT_FALSE(PointNearArc(below, mapped, 2)) << "angles above 360 are not reduced";
}

TEST_F(ComponentTest, PointFromConnectOfAForeignNode) {
    TComponent* r = Place(kResistor, {0, 0});
    // This node belongs to no pin of r, so the lookup fails: p keeps its value and an error
    // message is recorded. With r's own node the second call writes the pin's position.
    TNode stranger(design, {5, 5}, 1);
    TPoint p{9, 9};
    r->PointFromConnect(p, &stranger);
    EXPECT_EQ(p, (TPoint{9, 9}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Application error");
    EXPECT_EQ(boxes.boxes[0].text, "PointFromConnect returned NIL\rPlease report this error");
    r->PointFromConnect(p, r->Pins[1].Node);
    EXPECT_EQ(p, (TPoint{0, 20}));
}

} // namespace
} // namespace tervan::test
