// Rotating and mirroring a complete group, and the node scheme that follows.
#include "ModelFixture.h"

#include <map>

namespace tervan::test {
namespace {

class RotateMirrorTest : public ModelTest {
protected:
    // Every node kind the scheme distinguishes: one attachment (a dead end),
    // two components, a component and a wire, two wires at a corner, two
    // parallel wires, three wires.
    void SetUp() override {
        r1 = Place(kResistor, {0, 0});
        r2 = Place(kResistor, {0, 40});
        design.JoinNets(r1->Pins[1].Number, r2->Pins[0].Number);
        r2->ChangeConnect(r2->Pins[0].Node, r1->Pins[1].Node); // two components at (0, 20)
        DrawWire({0, -20}, {0, -60});                          // pin and wire; dead end
        DrawWire({0, 60}, {0, 100}, {60, 100});                // corner at (0, 100)
        DrawWire({60, 100}, {100, 100});                       // three wires at (60, 100)
        DrawWire({60, 100}, {60, 70});
        TNode* p = TNode::Create(design, {200, 0}, 40);
        TNode* q = TNode::Create(design, {250, 0}, 40);
        TNode* s = TNode::Create(design, {300, 0}, 40);
        TWire::Create(design, 40, 0, p, q)->State = osNormal;
        TWire::Create(design, 40, 0, q, s)->State = osNormal;
        design.NextNode = 41;
        parallel = q;
        for (TSchematicObject* object : design.Objects)
            object->State = osSelected;
        design.SelectedCount = static_cast<std::uint16_t>(design.Objects.size());
        for (TNode* node : design.Nodes)
            before[node] = node->Position;
        ExpectValid();
    }

    TComponent* r1 = nullptr;
    TComponent* r2 = nullptr;
    TNode* parallel = nullptr;
    std::map<TNode*, TPoint> before;
};

TEST_F(RotateMirrorTest, RotationByARightAngleIsExact) {
    TRect bounds{};
    for (TSchematicObject* object : design.Objects)
        object->GetBounds(bounds);
    TPoint centre{static_cast<std::int16_t>((bounds.Left + bounds.Right) / 2),
                  static_cast<std::int16_t>((bounds.Top + bounds.Bottom) / 2)};
    ASSERT_TRUE(RotateOnce(design, device, kClip));
    for (auto [node, was] : before) {
        TPoint expected{static_cast<std::int16_t>(centre.X - (was.Y - centre.Y)),
                        static_cast<std::int16_t>(centre.Y + (was.X - centre.X))};
        EXPECT_EQ(node->Position, expected) << "node once at " << was.X << "," << was.Y;
    }
    EXPECT_EQ(r1->Angle, 90);
    EXPECT_EQ(parallel->Angle, 90) << "a plainly transformed node advances its angle";
    for (TWire* wire : Wires())
        EXPECT_TRUE(wire->Angle == 0 || wire->Angle == 90);
    ExpectValid();
}

// Wire ends always lie on their nodes, and a node with one component lies on
// its pin; two components sharing a node round their pins each on its own
// and may end up a unit apart.
TEST_F(RotateMirrorTest, PinsAndWiresStayTogetherAtAnyStep) {
    for (int step : {45, 30, -45, 17}) {
        SCOPED_TRACE(step);
        Settings.RotationAngle = static_cast<std::int16_t>(step);
        ASSERT_TRUE(RotateOnce(design, device, kClip));
        ExpectValid({.PinsOnNodes = false});
        for (TSchematicObject* object : design.Objects) {
            TComponent* component = AsComponent(object);
            if (!component)
                continue;
            for (std::size_t i = 0; i < component->Pins.size(); ++i) {
                TNode* node = component->Pins[i].Node;
                if (node != r1->Pins[1].Node) {
                    EXPECT_EQ(component->PinPoint(i), node->Position);
                }
            }
        }
    }
}

// The axis is the centre of the bounds, halved with truncation; mirroring
// back about the new bounds' centre restores the drawing up to that rounding.
TEST_F(RotateMirrorTest, MirrorIsExactAndTwiceRestores) {
    TRect bounds{};
    ASSERT_TRUE(design.MirrorSelection(device, kClip, bounds));
    int axis = (bounds.Left + bounds.Right) / 2;
    for (auto [node, was] : before)
        EXPECT_EQ(node->Position, (TPoint{static_cast<std::int16_t>(2 * axis - was.X), was.Y}));
    EXPECT_TRUE(r1->Mirrored);
    EXPECT_EQ(r1->Angle, 0);
    ExpectValid();
    TRect again{};
    ASSERT_TRUE(design.MirrorSelection(device, kClip, again));
    int shift = 2 * ((again.Left + again.Right) / 2 - axis);
    for (auto [node, was] : before)
        EXPECT_EQ(node->Position, (TPoint{static_cast<std::int16_t>(was.X + shift), was.Y}));
    EXPECT_FALSE(r1->Mirrored);
    ExpectValid();
}

TEST_F(RotateMirrorTest, AnIncompleteGroupIsRefused) {
    WireBetween({0, -20}, {0, -60})->State = osNormal;
    design.CountSelected(-1);
    EXPECT_FALSE(design.IsCompleteGroup());
    TRect bounds{};
    EXPECT_FALSE(RotateOnce(design, device, kClip));
    EXPECT_FALSE(design.MirrorSelection(device, kClip, bounds));
    for (auto [node, was] : before)
        EXPECT_EQ(node->Position, was);
    EXPECT_EQ(r1->Angle, 0);
    EXPECT_FALSE(r1->Mirrored);
}

TEST_F(RotateMirrorTest, MirroringAWireAt45Degrees) {
    DrawWire({-100, -100}, {-100, -50});
    TWire* wire = WireBetween({-100, -100}, {-100, -50});
    design.DeselectAll(device, kClip);
    wire->State = osSelected;
    design.SelectedCount = 1;
    Settings.RotationAngle = 45;
    ASSERT_TRUE(RotateOnce(design, device, kClip));
    EXPECT_EQ(wire->Angle, 135);
    TRect bounds{};
    ASSERT_TRUE(design.MirrorSelection(device, kClip, bounds));
    EXPECT_EQ(wire->Angle, 45);
    ExpectValid();
}

} // namespace
} // namespace tervan::test
