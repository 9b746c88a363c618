// The clean-up after a gesture.
#include "ModelFixture.h"

namespace tervan::test {
namespace {

using CleanUpTest = ModelTest;

TEST_F(CleanUpTest, AZeroWireLeftByAMoveDisappears) {
    // A wire from a dead end onto a pin, then the pin brought onto the dead end.
    TComponent* r = Place(kResistor, {0, 0});
    DrawWire({0, 20}, {0, 40});
    // The resistor's two pin nodes and the free end of the wire.
    ASSERT_EQ(design.Nodes.size(), 3u);
    TWire* wire = Wires().at(0);
    Select({wire});
    TRect area{};
    // Shorten the wire to nothing: move its far node down onto the pin.
    ASSERT_TRUE(design.MoveSelection(device, kClip, 0, -20, area));
    // The far node has moved from y 40 to 20 and now lies on the pin. The clean-up removes the
    // wire without length and merges its two nodes, which leaves the resistor's two.
    design.CleanUp();
    EXPECT_TRUE(Wires().empty());
    EXPECT_EQ(design.Nodes.size(), 2u);
    EXPECT_EQ(r->Pins[1].Node->Position, (TPoint{0, 20}));
    ExpectValid({.SelectedCount = false});
}

TEST_F(CleanUpTest, ZeroWiresJoinTheirNodes) {
    TComponent* r1 = Place(kResistor, {0, 0});
    TComponent* r2 = Place(kResistor, {0, 40}); // bottom pin on r1's top pin
    // The nets are joined first, so both pins carry the same number when a wire of that number is
    // put between them. Each pin has its own node although they share one position, giving four
    // nodes before the clean-up.
    design.JoinNets(r1->Pins[1].Number, r2->Pins[0].Number);
    TWire::Create(design, r1->Pins[1].Number, 90, r1->Pins[1].Node, r2->Pins[0].Node);
    design.DeselectAll(device, kClip);
    design.CleanUp();
    EXPECT_TRUE(Wires().empty());
    EXPECT_EQ(r1->Pins[1].Node, r2->Pins[0].Node) << "the two pin nodes became one";
    EXPECT_EQ(design.Nodes.size(), 3u);
    ExpectValid();
}

// Both ends of the wire are the same node, so there is nothing to merge. The wire has to go while
// the pin's node stays, attached to the resistor alone.
TEST_F(CleanUpTest, AWireFromANodeToItselfIsDestroyed) {
    TComponent* r = Place(kResistor, {0, 0});
    TNode* pin = r->Pins[1].Node;
    TWire* loop = TWire::Create(design, pin->Number, 0, pin, pin);
    // A wire made directly starts out selected but is not counted, so the test counts it by hand.
    // Otherwise removing it would leave the count one too low.
    design.CountSelected(1);
    design.CleanUp();
    EXPECT_TRUE(Wires().empty());
    EXPECT_TRUE(design.Nodes.Contains(pin));
    EXPECT_EQ(pin->Attached.size(), 1u);
    EXPECT_EQ(design.SelectedCount, 1) << "the selected loop was counted off";
    (void)loop;
    ExpectValid();
}

// A node that merely joins two wires running on in the same direction is dropped and the wires
// become one. At a right angle the node is needed and both wires stay.
TEST_F(CleanUpTest, RedundantNodes) {
    struct Case {
        const char* what;
        TPoint a, corner, b;
        std::size_t wires;
    } cases[] = {
        {"collinear: one wire", {0, 0}, {50, 0}, {100, 0}, 1},
        {"vertical, collinear", {0, 0}, {0, 50}, {0, 100}, 1},
        {"right angle stays", {0, 0}, {50, 0}, {50, 50}, 2},
        {"folding back stays apart", {0, 0}, {50, 0}, {20, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TDesign fresh{&hooks};
        TNode* a = TNode::Create(fresh, c.a, 1);
        TNode* n = TNode::Create(fresh, c.corner, 1);
        TNode* b = TNode::Create(fresh, c.b, 1);
        auto angle = [](TPoint p, TPoint q) -> std::int16_t { return p.Y == q.Y ? 0 : 90; };
        TWire* w0 = TWire::Create(fresh, 1, angle(c.a, c.corner), a, n);
        TWire* w1 = TWire::Create(fresh, 1, angle(c.corner, c.b), n, b);
        // Only the first wire remains selected, so the survivor can owe its selection to nothing
        // but the merge.
        w1->State = osNormal;
        // The nodes were made by hand with net number 1. The next free number and the selection
        // count have to be set to match, or the design would not be consistent.
        fresh.NextNode = 2;
        fresh.SelectedCount = 1;
        fresh.CleanUp();
        std::size_t wires = 0;
        for (TSchematicObject* o : fresh.Objects)
            wires += o->Kind() == okWire ? 1 : 0;
        EXPECT_EQ(wires, c.wires);
        // The fold also ends with a single wire, but its label keeps it out of these checks on
        // which wire survives.
        if (c.wires == 1 && std::string(c.what).find("collinear") != std::string::npos) {
            TWire* w = static_cast<TWire*>(fresh.Objects[0]);
            EXPECT_EQ(w, w1) << "the second wire survives";
            EXPECT_EQ(w->State, osSelected) << "it takes the first one's selection";
            EXPECT_EQ(fresh.SelectedCount, 1);
        }
        std::vector<std::string> problems = CheckDesign(fresh);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
        (void)w0;
    }
}

TEST_F(CleanUpTest, OverlappingWiresBecomeConsecutive) {
    // From n: a wire to (100, 0) and another to (40, 0), lying on it.
    TComponent* r1 = Place(kResistor, {0, -20});   // top pin at (0, 0)
    TComponent* r2 = Place(kResistor, {100, -20}); // top pin at (100, 0)
    TComponent* r3 = Place(kResistor, {40, -20});  // top pin at (40, 0)
    TNode* n = r1->Pins[1].Node;
    std::uint16_t number = n->Number;
    // Both joins keep the number of the shared node, which the two wires below are created with.
    design.JoinNets(number, r2->Pins[1].Number);
    design.JoinNets(number, r3->Pins[1].Number);
    TWire* longWire = TWire::Create(design, number, 0, n, r2->Pins[1].Node);
    TWire* shortWire = TWire::Create(design, number, 0, n, r3->Pins[1].Node);
    design.DeselectAll(device, kClip);
    design.CleanUp();
    // The shorter wire is left as it is. The longer one gives up the stretch from 0 to 40 that
    // they had in common, and the pin at (40, 0) becomes the point where they meet.
    EXPECT_EQ(shortWire->End1, (TPoint{0, 0}));
    EXPECT_EQ(shortWire->End2, (TPoint{40, 0}));
    EXPECT_EQ(longWire->Node1, r3->Pins[1].Node)
        << "the longer one now starts at the shorter's end";
    EXPECT_EQ(longWire->End1, (TPoint{40, 0}));
    EXPECT_EQ(longWire->End2, (TPoint{100, 0}));
    ExpectValid();
}

// Starting one wire at the other's end would leave it with no length, since both are 30 long. It
// is removed instead, and the two end nodes at (30, 0) become one, so three nodes shrink to two.
TEST_F(CleanUpTest, EqualOverlapsLeaveNoZeroWire) {
    TNode* n = TNode::Create(design, {0, 0}, 1);
    TNode* a = TNode::Create(design, {30, 0}, 1);
    TNode* b = TNode::Create(design, {30, 0}, 1);
    // The wires are set to normal because the selection count is still zero here.
    TWire::Create(design, 1, 0, n, a)->State = osNormal;
    TWire::Create(design, 1, 0, n, b)->State = osNormal;
    design.NextNode = 2;
    design.CleanUp();
    ASSERT_EQ(Wires().size(), 1u);
    EXPECT_EQ(design.Nodes.size(), 2u);
    ExpectValid();
}

} // namespace
} // namespace tervan::test
