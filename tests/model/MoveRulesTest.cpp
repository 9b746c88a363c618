// The node follow-up rules of a move step, case by case.
#include "ModelFixture.h"

namespace tervan::test {
namespace {

using MoveRulesTest = ModelTest;

// Everything connected moves as one: rule 1 on every node; unselected parts
// stay: rule 2.
TEST_F(MoveRulesTest, AllSelectedMovesAndNoneSelectedStays) {
    TComponent* r1 = Place(kResistor, {0, 0});
    TComponent* r2 = Place(kResistor, {100, 0});
    DrawWire({0, 20}, {0, 60}, {100, 60});
    DrawWire({100, 20}, {100, 60});
    TComponent* other = Place(kResistor, {300, 0});
    Select({r1, r2, WireBetween({0, 20}, {0, 60}), WireBetween({0, 60}, {100, 60}),
            WireBetween({100, 20}, {100, 60})});
    Drag(10, -5);
    EXPECT_NE(WireBetween({10, 15}, {10, 55}), nullptr);
    EXPECT_NE(WireBetween({10, 55}, {110, 55}), nullptr);
    EXPECT_NE(WireBetween({110, 15}, {110, 55}), nullptr);
    EXPECT_EQ(r2->Position, (TPoint{110, -5}));
    EXPECT_EQ(other->Pins[0].Node->Position, (TPoint{300, -20}));
    EXPECT_EQ(design.Objects.size(), 6u) << "no bends";
    ExpectValid();
}

// Rule 3a: the corner slides along the wire that stays.
TEST_F(MoveRulesTest, CornerSlidesAlongTheUnselectedWire) {
    TComponent* r1 = Place(kResistor, {0, 80});  // bottom pin at (0, 60)
    TComponent* r2 = Place(kResistor, {100, 0}); // top pin at (100, 20)
    DrawWire({100, 20}, {100, 60}, {0, 60});     // up, then left to R1's pin
    TWire* vertical = WireBetween({100, 20}, {100, 60});
    ASSERT_NE(vertical, nullptr);
    Select({r2, vertical});
    Drag(10, 0);
    EXPECT_NE(WireBetween({110, 20}, {110, 60}), nullptr);
    EXPECT_NE(WireBetween({0, 60}, {110, 60}), nullptr) << "the horizontal wire follows the corner";
    EXPECT_EQ(design.Objects.size(), 4u);
    (void)r1;
    ExpectValid();
}

// Rule 3a with parallel wires: the unselected one is left behind with a bend.
TEST_F(MoveRulesTest, ParallelWiresAtACornerGetABend) {
    TNode* a = TNode::Create(design, {0, 0}, 5);
    TNode* n = TNode::Create(design, {50, 0}, 5);
    TNode* b = TNode::Create(design, {100, 0}, 5);
    TWire* left = TWire::Create(design, 5, 0, a, n);
    TWire* right = TWire::Create(design, 5, 0, n, b);
    design.NextNode = 6;
    Select({right});
    TRect area{};
    ASSERT_TRUE(design.MoveSelection(device, kClip, 0, 10, area));
    EXPECT_EQ(left->End1, (TPoint{0, 0}));
    EXPECT_EQ(left->End2, (TPoint{50, 0}));
    EXPECT_EQ(right->End1, (TPoint{50, 10}));
    TWire* bend = WireBetween({50, 10}, {50, 0});
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->Angle, 90);
    EXPECT_EQ(bend->State, osSelected);
    EXPECT_EQ(design.SelectedCount, 2);
    ExpectValid();
}

// Rule 3b: two components sharing a node only beep.
TEST_F(MoveRulesTest, TwoComponentsAtOneNodeBeep) {
    TComponent* r1 = Place(kResistor, {0, 0});
    TComponent* r2 = Place(kResistor, {0, 40});
    design.JoinNets(r1->Pins[1].Number, r2->Pins[0].Number);
    r2->ChangeConnect(r2->Pins[0].Node, r1->Pins[1].Node); // both at (0, 20)
    EXPECT_EQ(design.Nodes.size(), 3u);
    Select({r1});
    Drag(10, 0);
    EXPECT_EQ(beeps.count, 1);
    EXPECT_EQ(r1->Pins[1].Node->Position, (TPoint{0, 20}));
    EXPECT_EQ(r1->Position, (TPoint{10, 0}));
    ExpectValid({.PinsOnNodes = false});
}

// Rule 5a: a selected wire leaves an unselected pin: a perpendicular wire
// joins the pin to the foot on the moved wire.
TEST_F(MoveRulesTest, SelectedWireLeavesAnUnselectedPin) {
    Place(kResistor, {0, 0});
    DrawWire({0, 20}, {0, 60});
    TWire* wire = WireBetween({0, 20}, {0, 60});
    Select({wire});
    Drag(10, 0);
    EXPECT_EQ(wire->End1, (TPoint{10, 20}));
    EXPECT_EQ(wire->End2, (TPoint{10, 60}));
    TWire* joint = WireBetween({0, 20}, {10, 20});
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->State, osNormal);
    EXPECT_EQ(joint->Angle, 0);
    ExpectValid();
}

// Rule 5b, the dead end: the wire travels with the component, and its far
// node moves once although it comes before the pin in Nodes.
TEST_F(MoveRulesTest, DeadEndWireTravelsWithTheComponent) {
    TNode* deadEnd = TNode::Create(design, {0, 60}, NoNumber);
    TComponent* r = Place(kResistor, {0, 0});
    TWire* wire = TWire::Create(design, r->Pins[1].Number, 90, r->Pins[1].Node, deadEnd);
    wire->State = osNormal;
    deadEnd->Number = r->Pins[1].Number;
    Select({r});
    Drag(10, 5);
    EXPECT_EQ(deadEnd->Position, (TPoint{10, 65}));
    EXPECT_EQ(wire->End1, (TPoint{10, 25}));
    EXPECT_EQ(wire->State, osSelected);
    EXPECT_EQ(design.SelectedCount, 2);
    ExpectValid();
}

// Rule 5b with a corner at the far node: the wire moves, the corner slides.
TEST_F(MoveRulesTest, CornerAtTheFarNodeSlides) {
    TComponent* r = Place(kResistor, {0, 0});
    DrawWire({0, 20}, {0, 60}, {100, 60});
    Select({r});
    Drag(10, 0);
    EXPECT_NE(WireBetween({10, 20}, {10, 60}), nullptr);
    EXPECT_NE(WireBetween({10, 60}, {100, 60}), nullptr);
    EXPECT_EQ(design.Objects.size(), 3u);
    ExpectValid();
}

// Rule 5b with a selected component at the far end: the wire just moves.
TEST_F(MoveRulesTest, WireBetweenTwoSelectedComponentsMoves) {
    TComponent* r1 = Place(kResistor, {0, 0});
    TComponent* r2 = Place(kResistor, {0, 80});
    DrawWire({0, 20}, {0, 60});
    Select({r1, r2});
    Drag(10, 0);
    TWire* wire = WireBetween({10, 20}, {10, 60});
    ASSERT_NE(wire, nullptr);
    EXPECT_EQ(wire->State, osSelected);
    EXPECT_EQ(design.Objects.size(), 3u);
    ExpectValid();
}

// Rule 5b otherwise: a bend is left at the old pin position.
TEST_F(MoveRulesTest, BendAtTheOldPinPosition) {
    enum class FarEnd { UnselectedComponent, JunctionOfThree };
    for (FarEnd far : {FarEnd::UnselectedComponent, FarEnd::JunctionOfThree}) {
        SCOPED_TRACE(far == FarEnd::UnselectedComponent ? "unselected component" : "junction");
        design.DeselectAll(device, kClip);
        while (!design.Objects.empty())
            design.DestroyObject(design.Objects.back());
        TComponent* r = Place(kResistor, {0, 0});
        if (far == FarEnd::UnselectedComponent) {
            Place(kResistor, {0, 80});
            DrawWire({0, 20}, {0, 60});
        } else {
            DrawWire({0, 20}, {0, 60});
            DrawWire({-50, 60}, {0, 60}); // two more wires at the far end
            DrawWire({0, 60}, {50, 60});
        }
        Select({r});
        Drag(0, -10);
        EXPECT_EQ(r->Pins[1].Node->Position, (TPoint{0, 10}));
        TWire* bend = WireBetween({0, 10}, {0, 20});
        ASSERT_NE(bend, nullptr);
        EXPECT_EQ(bend->Angle, 0) << "perpendicular to the wire left behind";
        EXPECT_EQ(bend->State, osSelected);
        EXPECT_NE(WireBetween({0, 20}, {0, 60}), nullptr);
        ExpectValid();
    }
}

// Rule 6a: one unselected wire among selected objects gets the bend.
TEST_F(MoveRulesTest, UnselectedWireAmongSelectedGetsTheBend) {
    TComponent* r = Place(kResistor, {0, 0});
    DrawWire({0, 20}, {0, 60});
    DrawWire({0, 20}, {50, 20});
    Select({r, WireBetween({0, 20}, {0, 60})});
    Drag(0, 10);
    TWire* bend = WireBetween({0, 30}, {0, 20});
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->Angle, 90);
    EXPECT_EQ(bend->State, osSelected);
    EXPECT_NE(WireBetween({0, 20}, {50, 20}), nullptr) << "the unselected wire stays";
    EXPECT_NE(WireBetween({0, 30}, {0, 70}), nullptr);
    EXPECT_EQ(design.SelectedCount, 3);
    ExpectValid();
}

// Rule 6a: one selected wire among unselected objects keeps its line; the
// bend joins the old node to the foot of the perpendicular.
TEST_F(MoveRulesTest, SelectedWireAmongUnselectedKeepsItsLine) {
    Place(kResistor, {0, 0});
    DrawWire({0, 20}, {0, 60});
    DrawWire({0, 20}, {50, 20});
    TWire* wire = WireBetween({0, 20}, {50, 20});
    Select({wire});
    Drag(0, 10);
    EXPECT_EQ(wire->End1, (TPoint{0, 30}));
    EXPECT_EQ(wire->End2, (TPoint{50, 30}));
    TWire* bend = WireBetween({0, 20}, {0, 30});
    ASSERT_NE(bend, nullptr);
    EXPECT_EQ(bend->State, osNormal);
    EXPECT_EQ(design.SelectedCount, 1);
    ExpectValid();
}

// Rule 6b: no distinguished wire, an L-shaped detour; its two forms.
TEST_F(MoveRulesTest, LShapedDetour) {
    struct Case {
        int dx, dy;
        TPoint corner, moved;
    } cases[] = {{10, 5, {10, 20}, {10, 25}}, {-10, 1, {0, 21}, {-10, 21}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        TDesign fresh{&hooks};
        TWireDrawing wires(fresh);
        int number = fresh.TakeNameNumber(kResistor);
        TComponent* r = TComponent::Place(fresh, kResistor, {0, 0}, number);
        r->State = osNormal;
        for (TPoint far : {TPoint{-50, 20}, TPoint{50, 20}}) {
            ASSERT_TRUE(wires.Start(device, kClip, {0, 20}, far, 4));
            wires.Finish(device, kClip, far, 4);
        }
        fresh.DeselectAll(device, kClip);
        r->State = osSelected;
        fresh.SelectedCount = 1;
        TRect area{};
        ASSERT_TRUE(fresh.MoveSelection(device, kClip, c.dx, c.dy, area));
        fresh.CleanUp();
        EXPECT_EQ(r->Pins[1].Node->Position, c.moved);
        bool legToPin = false;
        for (TSchematicObject* o : fresh.Objects) {
            if (o->Kind() != okWire)
                continue;
            auto* w = static_cast<TWire*>(o);
            if ((w->End1 == c.corner && w->End2 == c.moved) ||
                (w->End2 == c.corner && w->End1 == c.moved))
                legToPin = w->State == osSelected;
        }
        EXPECT_TRUE(legToPin) << "a selected leg from the corner to the pin";
        EXPECT_EQ(fresh.SelectedCount, 2);
        std::vector<std::string> problems = CheckDesign(fresh);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

// A drag in many small steps ends in the same shape as one step would give
// for a plain corner, and every step leaves a consistent design.
TEST_F(MoveRulesTest, ManySmallStepsKeepTheInvariants) {
    TComponent* r1 = Place(kResistor, {0, 0});
    Place(kResistor, {200, 0});
    DrawWire({0, 20}, {0, 60}, {200, 60});
    DrawWire({200, 20}, {200, 60});
    DrawWire({0, -20}, {0, -60}, {200, -60});
    DrawWire({200, -20}, {200, -60});
    Select({r1});
    TRect area{};
    for (int step = 0; step < 12; ++step) {
        ASSERT_TRUE(design.MoveSelection(device, kClip, 3, step % 3 - 1, area));
        ExpectValid();
    }
    design.CleanUp();
    ExpectValid();
    EXPECT_EQ(r1->Position, (TPoint{36, 0}));
}

// In a full design only a step that makes a bend is refused: the wire to
// the second resistor needs one, a dead-end wire travels along and adds nothing.
TEST_F(MoveRulesTest, FullListsRefuseOnlyAStepThatMakesABend) {
    TComponent* r = Place(kResistor, {0, 0});
    Place(kResistor, {0, 80});
    DrawWire({0, 20}, {0, 60});
    TComponent* loose = Place(kResistor, {200, 0});
    DrawWire({200, 20}, {200, 60});
    Select({r});
    FillObjects();
    TRect area{};
    EXPECT_FALSE(design.MoveSelection(device, kClip, 10, 0, area));
    EXPECT_EQ(r->Position, (TPoint{0, 0}));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tervan memory error");

    Select({loose});
    boxes.Clear();
    for (int step = 0; step < 3; ++step)
        ASSERT_TRUE(design.MoveSelection(device, kClip, 10, 0, area));
    EXPECT_EQ(loose->Position, (TPoint{230, 0}));
    EXPECT_TRUE(boxes.boxes.empty());
    ExpectValid({.SelectedCount = false});
}

} // namespace
} // namespace tervan::test
