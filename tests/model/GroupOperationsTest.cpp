// Selection, deleting with net splits, joining nets, starting wires, the
// counters and the list limit.
#include "ModelFixture.h"

namespace tervan::test {
namespace {

using GroupOperationsTest = ModelTest;

// Marking is provisional: each MarkInRect call sets osMarked afresh from the current band, and
// CommitMarked turns what is still marked into a counted selection.
TEST_F(GroupOperationsTest, RubberBandMarksAndCommits) {
    TComponent* a = Place(kResistor, {0, 0});
    TComponent* b = Place(kResistor, {100, 0});
    TComponent* c = Place(kResistor, {300, 0});
    design.DeselectAll(device, kClip);
    // Cleared after the deselect so that only the marking is counted: two resistors of 8 symbol
    // lines each give the 16 magenta lines.
    device.Clear();
    design.MarkInRect(device, kClip, {-10, 30}, {110, -30});
    EXPECT_EQ(a->State, osMarked);
    EXPECT_EQ(b->State, osMarked);
    EXPECT_EQ(c->State, osNormal);
    EXPECT_EQ(device.Count(Primitive::Type::Line, clMagenta), 16u);
    design.MarkInRect(device, kClip, {-10, 30}, {50, -30}); // the band shrinks
    EXPECT_EQ(b->State, osNormal);
    design.CommitMarked(device, kClip);
    EXPECT_EQ(a->State, osSelected);
    EXPECT_EQ(design.SelectedCount, 1);
    ExpectValid();
    design.DeselectAll(device, kClip);
    EXPECT_EQ(a->State, osNormal);
    EXPECT_EQ(design.SelectedCount, 0);
}

// A selected object with an unselected neighbour on its net makes the group incomplete. R1 alone
// fails because the wire on its upper pin is left out; with that wire and R2 at its far end
// nothing leads outside.
TEST_F(GroupOperationsTest, CompleteGroups) {
    TComponent* r1 = Place(kResistor, {0, 0});
    TComponent* r2 = Place(kResistor, {0, 80});
    DrawWire({0, 20}, {0, 60});
    EXPECT_TRUE(design.IsCompleteGroup()) << "nothing selected";
    Select({r1});
    EXPECT_FALSE(design.IsCompleteGroup());
    Select({r1, r2, Wires()[0]});
    EXPECT_TRUE(design.IsCompleteGroup());
}

TEST_F(GroupOperationsTest, NewWiresGetNumbersAndJoinNets) {
    design.NextNode = 5;
    DrawWire({0, 0}, {50, 0});
    TWire* first = Wires().at(0);
    EXPECT_EQ(first->Number, 5) << "empty space to empty space takes NextNode";
    EXPECT_EQ(design.NextNode, 6);

    // Two nets numbered 7 and 3; a wire from the 7 to the 3 renumbers 7 to 3.
    design.NextNode = 7;
    // Takes 7 for the lower pin and 8 for the upper one; the next resistor takes 3 and 4 the same
    // way.
    TComponent* r7 = Place(kResistor, {200, 0});
    design.NextNode = 3;
    TComponent* r3 = Place(kResistor, {300, 0});
    // Puts the counter past the numbers in use (3, 4, 5, 7 and 8), so the 3 expected below can
    // only come from the join. Net 8 on the other pin must stay as it is.
    design.NextNode = 10;
    DrawWire({200, -20}, {300, -20}); // bottom pins: nets 7 and 3
    EXPECT_EQ(r7->Pins[0].Number, 3);
    EXPECT_EQ(r7->Pins[1].Number, 8);
    EXPECT_EQ(r3->Pins[0].Number, 3);
    for (TWire* wire : Wires()) {
        if (wire != first) {
            EXPECT_EQ(wire->Number, 3);
        }
    }
    ExpectValid();
}

// Ground is net 0 and wins a join whichever end the wire starts from; the resistor pin gives up
// its own number and the wire takes 0 too.
TEST_F(GroupOperationsTest, JoiningAGroundedNetGivesZero) {
    TComponent* g = Place(TComponentLibrary::GroundIndex, {0, 0}); // pin at (0, 10)
    TComponent* r = Place(kResistor, {100, 30});                   // pins (100,10), (100,50)
    DrawWire({0, 10}, {100, 10});
    EXPECT_EQ(r->Pins[0].Number, 0);
    EXPECT_EQ(g->Pins[0].Number, 0);
    EXPECT_EQ(Wires().at(0)->Number, 0);
    ExpectValid();
}

// The start (50, 1) is 1 off the wire, within the gesture's tolerance of 4, so it snaps to (50,
// 0). A node is put there, and the old wire becomes two halves that keep their number, which the
// new wire takes over.
TEST_F(GroupOperationsTest, StartingOnAWireSplitsIt) {
    DrawWire({0, 0}, {100, 0});
    std::uint16_t number = Wires().at(0)->Number;
    DrawWire({50, 1}, {50, 40});
    ASSERT_EQ(Wires().size(), 3u);
    for (TWire* wire : Wires())
        EXPECT_EQ(wire->Number, number);
    EXPECT_NE(WireBetween({0, 0}, {50, 0}), nullptr);
    EXPECT_NE(WireBetween({50, 0}, {100, 0}), nullptr);
    EXPECT_NE(WireBetween({50, 0}, {50, 40}), nullptr);
    ExpectValid();
}

TEST_F(GroupOperationsTest, FinishingOnAWireSplitsItAndJoins) {
    DrawWire({0, 0}, {100, 0});
    DrawWire({50, 60}, {50, 1}); // ends 1 above the wire: snapped onto it
    EXPECT_NE(WireBetween({50, 0}, {50, 60}), nullptr);
    EXPECT_EQ(Wires().size(), 3u);
    // The two ends of the first wire, the split point (50, 0) and the free start (50, 60).
    EXPECT_EQ(design.Nodes.size(), 4u);
    ExpectValid();
}

// The first move to (40, 10) is longer in x, so the gesture begins horizontally with its corner at
// (40, 0). A flip makes it vertical first, and that form must hold in later moves even where x is
// again the longer distance, as at (60, 30).
TEST_F(GroupOperationsTest, FlippingTheCornerWhileDrawing) {
    design.DeselectAll(device, kClip);
    TWireDrawing wire(design);
    ASSERT_TRUE(wire.Start(device, kClip, {0, 0}, {40, 10}, 4));
    // One wire on each side of the corner, both selected while they are being drawn.
    EXPECT_EQ(design.SelectedCount, 2);
    TNode* corner = wire.CurrentWire()->Node1;
    EXPECT_EQ(corner->Position, (TPoint{40, 0}));
    wire.FlipCorner(device, kClip);
    EXPECT_EQ(corner->Position, (TPoint{0, 10}));
    TRect repaint{};
    // Follow may snap this point, so the same variable goes on to Finish.
    TPoint p{60, 30};
    wire.Follow(device, kClip, p, {40, 10}, 4, repaint);
    EXPECT_EQ(corner->Position, (TPoint{0, 30}));
    EXPECT_EQ(wire.CurrentWire()->End2, (TPoint{60, 30}));
    EXPECT_FALSE(repaint.IsEmpty());
    wire.Finish(device, kClip, p, 4);
    EXPECT_NE(WireBetween({0, 0}, {0, 30}), nullptr);
    EXPECT_NE(WireBetween({0, 30}, {60, 30}), nullptr);
    ExpectValid({.SelectedCount = false});
}

// The end lies straight above the start, so the horizontal leg has shrunk to nothing. Finish
// searches for something to connect to near that point and must pass over the gesture's own
// objects, leaving a plain vertical wire.
TEST_F(GroupOperationsTest, FinishingAtTheOwnCornerDoesNotConnectToIt) {
    design.DeselectAll(device, kClip);
    TWireDrawing wire(design);
    ASSERT_TRUE(wire.Start(device, kClip, {0, 0}, {40, 30}, 4));
    TRect repaint{};
    TPoint p{0, 30}; // back onto the corner at (0, 30)
    wire.Follow(device, kClip, p, {40, 30}, 4, repaint);
    wire.Finish(device, kClip, p, 4);
    ExpectValid({.SelectedCount = false});
    EXPECT_NE(WireBetween({0, 0}, {0, 30}), nullptr);
}

// Deleting the only wire between a grounded and an ungrounded part.
TEST_F(GroupOperationsTest, DeletingACutWireRenumbersTheUngroundedPart) {
    Place(TComponentLibrary::GroundIndex, {0, 0});
    TComponent* r = Place(kResistor, {100, 30});
    DrawWire({0, 10}, {100, 10});
    ASSERT_EQ(r->Pins[0].Number, 0);
    // A number not used so far, which makes the renumbering visible: the resistor's pin must take
    // exactly 20 and move the counter on to 21, while the ground keeps 0.
    design.NextNode = 20;
    Select({Wires().at(0)});
    design.DeleteSelection(device, kClip);
    EXPECT_EQ(r->Pins[0].Number, 20);
    EXPECT_EQ(design.NextNode, 21);
    EXPECT_EQ(design.SelectedCount, 0);
    EXPECT_EQ(design.Objects.size(), 2u);
    ExpectValid();
}

// The net runs from R1 to R2 twice, over y = 60 and straight along y = 20. Removing the upper run
// leaves everything connected, so no number is taken from NextNode.
TEST_F(GroupOperationsTest, DeletingAWireOfALoopChangesNoNumber) {
    TComponent* r1 = Place(kResistor, {0, 0});
    Place(kResistor, {100, 0});
    DrawWire({0, 20}, {0, 60}, {100, 60});
    DrawWire({100, 20}, {100, 60});
    DrawWire({0, 20}, {100, 20}); // a second path
    std::uint16_t number = r1->Pins[1].Number;
    std::uint16_t next = design.NextNode;
    Select({WireBetween({0, 60}, {100, 60})});
    design.DeleteSelection(device, kClip);
    EXPECT_EQ(design.NextNode, next);
    for (TWire* wire : Wires())
        EXPECT_EQ(wire->Number, number);
    ExpectValid();
}

TEST_F(GroupOperationsTest, DeletingSplitsByGround) {
    // a -w1- b -w2- c, each part may hold a ground: which part renumbers?
    struct Case {
        bool groundLeft, groundRight;
        bool leftRenumbered, rightRenumbered;
    } cases[] = {{false, false, true, false},
                 {true, false, false, true},
                 {false, true, true, false},
                 {true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.groundLeft) + std::to_string(c.groundRight));
        TDesign fresh{&hooks};
        TNode* left = TNode::Create(fresh, {0, 0}, 0);
        TNode* middle = TNode::Create(fresh, {50, 0}, 0);
        TNode* right = TNode::Create(fresh, {100, 0}, 0);
        // A net with a ground anywhere on it is numbered 0 as a whole; 9 stands for an ordinary
        // net.
        std::uint16_t number = c.groundLeft || c.groundRight ? 0 : 9;
        for (TNode* n : {left, middle, right})
            n->Number = number;
        TWire* w1 = TWire::Create(fresh, number, 0, left, middle);
        TWire* w2 = TWire::Create(fresh, number, 0, middle, right);
        w1->State = osNormal;
        // A resistor at each end keeps both parts alive; a ground where asked.
        for (auto [grounded, node] :
             {std::pair{c.groundLeft, left}, std::pair{c.groundRight, right}}) {
            // The resistor's lower pin is 20 below its centre, so placing it 20 above the node
            // puts that pin on the node.
            TPoint above{node->Position.X, static_cast<std::int16_t>(node->Position.Y + 20)};
            TComponent* r = TComponent::Place(fresh, kResistor, above, 1);
            r->State = osNormal;
            r->ChangeConnect(r->Pins[0].Node, node); // its lower pin lies on the node
            // ChangeConnect moved the pin to another node; this brings the pin's own number into
            // line with that node's net.
            r->SetNodeNumber(node, node->Number);
            if (!grounded)
                continue;
            // The ground's pin is 10 above its centre, hence the offset of 10 downwards.
            TPoint below{node->Position.X, static_cast<std::int16_t>(node->Position.Y - 10)};
            TGround* g = TGround::Place(fresh, TComponentLibrary::GroundIndex, below, 1);
            g->State = osNormal;
            g->ChangeConnect(g->Pins[0].Node, node);
        }
        // A part that is renumbered takes 30, which differs from both 0 and 9, so the comparisons
        // with number below are conclusive.
        fresh.NextNode = 30;
        fresh.DeselectAll(device, kClip);
        w2->State = osSelected; // the wire at the far side of the middle node
        // Select works on the fixture's design only, so here the state and the counter have to be
        // set together by hand.
        fresh.SelectedCount = 1;
        fresh.DeleteSelection(device, kClip);
        // The left part includes the middle node and w1. Without grounds it gets the new number
        // and the right part keeps 9; with one ground the part without it changes; with two, both
        // stay 0.
        EXPECT_EQ(left->Number != number, c.leftRenumbered);
        EXPECT_EQ(right->Number != number, c.rightRenumbered);
        std::vector<std::string> problems = CheckDesign(fresh);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

TEST_F(GroupOperationsTest, DeletingAGroundRenumbersItsNet) {
    Place(TComponentLibrary::GroundIndex, {0, 0});
    TComponent* r = Place(kResistor, {100, 30});
    DrawWire({0, 10}, {100, 10});
    // The ground was placed first, so it is at index 0. The wire stays, and the net it forms with
    // the resistor's pin must lose its 0.
    Select({design.Objects[0]});
    design.DeleteSelection(device, kClip);
    EXPECT_NE(r->Pins[0].Number, 0);
    ExpectValid();

    // A ground and a wire of its net deleted together: the part cut off
    // keeps no 0 either.
    TComponent* g2 = Place(TComponentLibrary::GroundIndex, {300, 0});
    DrawWire({300, 10}, {300, 60});
    DrawWire({300, 60}, {350, 60});
    Select({g2, WireBetween({300, 10}, {300, 60})});
    design.DeleteSelection(device, kClip);
    ExpectValid();
}

TEST_F(GroupOperationsTest, DeletingEverything) {
    Place(kResistor, {0, 0});
    Place(TComponentLibrary::GroundIndex, {0, -40});
    DrawWire({0, -20}, {0, -30});
    DrawWire({0, 20}, {0, 60}, {80, 60});
    // States are set without touching SelectedCount, so the emptied lists show that deletion goes
    // by State.
    for (TSchematicObject* object : design.Objects)
        object->State = osSelected;
    design.DeleteSelection(device, kClip);
    EXPECT_TRUE(design.Objects.empty());
    EXPECT_TRUE(design.Nodes.empty());
    EXPECT_GT(device.Count(Primitive::Type::Line, clWhite), 0u) << "deleted objects are erased";
}

TEST_F(GroupOperationsTest, NetNumbersNeverWrap) {
    Place(kResistor, {0, 0});
    TComponent* r2 = Place(kResistor, {100, 0});
    // The resistors took 1, 2 and 3, 4; joining the upper pins turns 4 into 2, so 1, 2 and 3
    // remain in use.
    DrawWire({0, 20}, {100, 20});
    design.NextNode = 65533;
    TComponent* r3 = Place(kResistor, {200, 0});
    // The first pin took 65533; before the second would take 65534 the nets
    // 1, 2 (the two upper pins joined), 3 and 65533 became 1, 2, 3, 4.
    EXPECT_EQ(r2->Pins[0].Number, 3);
    EXPECT_EQ(r3->Pins[0].Number, 4);
    EXPECT_EQ(r3->Pins[1].Number, 5);
    EXPECT_EQ(design.NextNode, 6);
    ExpectValid();
}

TEST_F(GroupOperationsTest, ListLimit) {
    // This also clears the message boxes, so the single box expected below comes from the refused
    // Place.
    FillObjects();
    EXPECT_EQ(Place(kResistor, {100, 100}), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tervan memory error");
    EXPECT_EQ(boxes.boxes[0].text, "Maximum number of items is one block of 64K of pointers. This "
                                   "is a Dos and/or Windows limitation.");
    EXPECT_EQ(design.Objects.size(), MaxCollectionItems);
    // Drawing needs list entries as well, so the gesture must refuse to start rather than fail
    // halfway.
    TWireDrawing wire(design);
    EXPECT_FALSE(wire.Start(device, kClip, {500, 500}, {600, 500}, 4));
}

TEST_F(GroupOperationsTest, DestroyedObjectsAreReported) {
    TComponent* r = Place(kResistor, {0, 0});
    DrawWire({0, 20}, {0, 60});
    std::vector<TObjectKind> destroyed;
    const TSchematicObject* source = r;
    // The listener runs while the object is still whole, so it can ask for its Kind and compare
    // its address.
    int id = design.AddDestroyListener([&](TSchematicObject& object) {
        destroyed.push_back(object.Kind());
        if (&object == source)
            source = nullptr;
    });
    Select({r});
    design.DeleteSelection(device, kClip);
    EXPECT_EQ(source, nullptr) << "a reference held elsewhere can be dropped";
    // Only the resistor is reported: the wire on its pin survives and is deleted separately below.
    EXPECT_EQ(destroyed, std::vector<TObjectKind>{okComponent});
    // The lambda refers to locals of this test, while the design is a fixture member that outlives
    // them, so the listener has to go before the test returns.
    design.RemoveDestroyListener(id);
    Select({Wires().at(0)});
    design.DeleteSelection(device, kClip);
    EXPECT_EQ(destroyed.size(), 1u);
}

} // namespace
} // namespace tervan::test
