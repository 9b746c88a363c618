// Whole gestures through the editor's mouse and keys, checked on the model,
// its connection graph and the netlist it converts to.
#include "tests/editor/MouseFixture.h"

#include "model/Wire.h"
#include "simulation/NetlistConverter.h"

#include <QScrollBar>

namespace tervan::test {
namespace {

// Wires a closed loop of source, R1, R2 and ground. Each part is dropped at the window centre and
// dragged away, so none may be left at (200,-150), where the next one would land on it.
TEST_F(MouseTest, PlacingWiringAndConvertingACircuit) {
    TComponent* r1 = PlaceAt(kResistor, {100, -100});
    TComponent* r2 = PlaceAt(kResistor, {300, -100});
    TComponent* v1 = PlaceAt(kSource, {200, -200});
    TComponent* gnd = PlaceAt(TComponentLibrary::GroundIndex, {200, -260});
    EXPECT_EQ(r1->Name, "R1");
    EXPECT_EQ(r2->Name, "R2");
    EXPECT_EQ(v1->Name, "V1");
    EXPECT_EQ(r1->Position, (TPoint{100, -100}));
    EXPECT_EQ(D().SelectedCount, 1);
    ExpectValid();

    WireDrag(r1->PinPoint(1), r2->PinPoint(1));
    WireDrag(v1->PinPoint(1), r1->PinPoint(0));
    // A click, a move and a second click draw a wire as well.
    Press(r2->PinPoint(0), {}, Qt::RightButton);
    Release(r2->PinPoint(0), Qt::RightButton);
    EXPECT_EQ(W().EditState().Mode, emWireArmed);
    MoveTo(gnd->PinPoint(0));
    EXPECT_EQ(W().EditState().Mode, emWireDrawing);
    Press(gnd->PinPoint(0), {}, Qt::RightButton);
    Release(gnd->PinPoint(0), Qt::RightButton);
    EXPECT_EQ(W().EditState().Mode, emReady);
    WireDrag(v1->PinPoint(0), gnd->PinPoint(0));
    ExpectValid({.SelectedCount = false});

    // By the wiring, pin 1 of both resistors is one net, and R1's pin 0 shares another with the
    // source. Pins wired to the ground part read 0, so 0 is ruled out for these two nets first.
    const std::uint16_t top = r1->Pins[1].Number;
    const std::uint16_t feed = r1->Pins[0].Number;
    EXPECT_NE(top, 0);
    EXPECT_NE(feed, 0);
    EXPECT_NE(top, feed);
    EXPECT_EQ(r2->Pins[1].Number, top);
    EXPECT_EQ(v1->Pins[1].Number, feed);
    EXPECT_EQ(r2->Pins[0].Number, 0);
    EXPECT_EQ(v1->Pins[0].Number, 0);

    auto converter = TNetlistConverter::Create(dir.Path() + "/c.cir", D(), W().Analyses());
    ASSERT_NE(converter, nullptr);
    ASSERT_TRUE(converter->Convert()) << ::testing::PrintToString(boxes.Texts());
    const std::string text = converter->Text();
    // A part's line lists its nodes in pin order, pin 0 first: if feed were 3 and top 2, the text
    // would hold "R1 3 2".
    EXPECT_NE(text.find("R1 " + std::to_string(feed) + " " + std::to_string(top)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("R2 0 " + std::to_string(top)), std::string::npos) << text;
    EXPECT_NE(text.find("V1 0 " + std::to_string(feed)), std::string::npos) << text;
}

// A drag of a wired part runs the node rules at every step; after the
// button goes up the wires still end on the pins and nothing floats.
TEST_F(MouseTest, DraggingAWiredPartKeepsItsConnections) {
    TComponent* r1 = PlaceAt(kResistor, {100, -100});
    TComponent* r2 = PlaceAt(kResistor, {300, -100});
    WireDrag(r1->PinPoint(1), r2->PinPoint(1));
    const std::uint16_t net = r1->Pins[1].Number;
    Press(r2->Position);
    // Five steps of 7 right and 5 down end at (335,-125), where the button is released. The casts
    // are needed because the sums are int and braces forbid narrowing.
    for (int step = 1; step <= 5; ++step)
        MoveTo({static_cast<std::int16_t>(300 + 7 * step),
                static_cast<std::int16_t>(-100 - 5 * step)});
    EXPECT_EQ(W().EditState().Mode, emMoving);
    // The first step left a bend behind, selected with the part.
    EXPECT_EQ(W().StatusLine1(), "Moving " + std::to_string(D().SelectedCount) + " objects.");
    Release({335, -125});
    EXPECT_EQ(r2->Position, (TPoint{335, -125}));
    EXPECT_TRUE(W().Modified());
    EXPECT_EQ(r2->Pins[1].Number, net);
    // An unchanged net number alone does not show a live connection, so the pin's node is searched
    // for an attached wire.
    bool joined = false;
    for (TSchematicObject* o : r2->Pins[1].Node->Attached)
        joined |= o->Kind() == okWire;
    EXPECT_TRUE(joined);
    ExpectValid({.SelectedCount = false});
}

// Alt+drag moves from the second move on and leaves the design unmodified.
TEST_F(MouseTest, AltDragMovesFromTheSecondMove) {
    TComponent* r = PlaceAt(kResistor, {100, -100});
    W().SetModified(false);
    Press(r->Position, Qt::AltModifier);
    EXPECT_EQ(W().EditState().Mode, emPickAlt);
    MoveTo({110, -100});
    EXPECT_EQ(r->Position, (TPoint{100, -100}));
    // The first move just fixed the starting point at X 110. This one, at 120, moves the part by
    // the difference of 10, from 100 to 110 and not to 120.
    MoveTo({120, -100});
    Release({120, -100});
    EXPECT_EQ(r->Position, (TPoint{110, -100}));
    EXPECT_FALSE(W().Modified());
}

TEST_F(MouseTest, CtrlClickTogglesAndMovesTheWholeSelection) {
    TComponent* a = PlaceAt(kResistor, {100, -100});
    TComponent* b = PlaceAt(kResistor, {300, -100});
    // The part placed last is the selected one, so b starts selected and a does not; a Ctrl click
    // on a makes two.
    Press(a->Position, Qt::ControlModifier);
    Release(a->Position);
    EXPECT_EQ(D().SelectedCount, 2);
    EXPECT_EQ(W().StatusLine1(), "2 objects selected");
    // A Ctrl press on a selected part decides nothing yet: a release without a move deselects it,
    // while a move drags the whole selection instead.
    Press(a->Position, Qt::ControlModifier);
    EXPECT_EQ(W().EditState().Mode, emPickSelected);
    Release(a->Position);
    EXPECT_EQ(a->State, osNormal);
    EXPECT_EQ(D().SelectedCount, 1);
    // With a move in between nothing is deselected and both move.
    Press(a->Position, Qt::ControlModifier);
    Release(a->Position);
    Press(a->Position, Qt::ControlModifier);
    MoveTo({100, -90});
    Release({100, -90});
    EXPECT_EQ(D().SelectedCount, 2);
    EXPECT_EQ(a->Position, (TPoint{100, -90}));
    EXPECT_EQ(b->Position, (TPoint{300, -90}));
}

// The four rectangle modes over two resistors, A at (100,-100) and B at
// (300,-100), each 10 wide and 40 high: the objects selected at button up.
TEST_F(MouseTest, RectangleModesSelectAsTheirStatusLinesSay) {
    struct Case {
        Qt::KeyboardModifiers keys;
        TPoint from, to;
        bool a, b;
        const char* line;
    };
    // A spans X 95 to 105. A rectangle from 50 to 150 holds it whole; one from 50 to 100 cuts
    // through it, so A then counts as inside or outside according to whether the border is
    // included. B, from 295 to 305, lies beyond both rectangles and is caught in each outside
    // mode.
    const Case cases[] = {
        {{},
         {50, -50},
         {150, -150},
         true,
         false,
         "Selecting inside a rectangle,with the border included."},
        {{},
         {50, -50},
         {100, -150},
         true,
         false,
         "Selecting inside a rectangle,with the border included."},
        {Qt::AltModifier,
         {50, -50},
         {150, -150},
         true,
         false,
         "Selecting inside a rectangle,without the border."},
        {Qt::AltModifier,
         {50, -50},
         {100, -150},
         false,
         false,
         "Selecting inside a rectangle,without the border."},
        {Qt::ShiftModifier | Qt::AltModifier,
         {50, -50},
         {150, -150},
         false,
         true,
         "Selecting outside a rectangle,with the border included."},
        {Qt::ShiftModifier | Qt::AltModifier,
         {50, -50},
         {100, -150},
         true,
         true,
         "Selecting outside a rectangle,with the border included."},
        {Qt::ShiftModifier,
         {50, -50},
         {150, -150},
         false,
         true,
         "Selecting outside a rectangle,without the border."},
        {Qt::ShiftModifier,
         {50, -50},
         {100, -150},
         false,
         true,
         "Selecting outside a rectangle,without the border."},
    };
    TComponent* a = PlaceAt(kResistor, {100, -100});
    TComponent* b = PlaceAt(kResistor, {300, -100});
    // The rows share both parts, and nothing clears the selection in between, so a new press has
    // to drop the old one: the third row leaves A selected, and the fourth expects it normal
    // during the drag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line + std::string(" to ") + std::to_string(c.to.X));
        Press(c.from, c.keys);
        // Going one past the end and coming back makes two moves, the second shrinking the
        // rectangle, so the marks have to be worked out again.
        MoveTo({static_cast<std::int16_t>(c.to.X + 1), c.to.Y});
        MoveTo(c.to);
        EXPECT_EQ(W().StatusLine1(), c.line);
        // While the button is down the caught parts are just marked; the release turns the marks
        // into a selection and brings the count in line.
        EXPECT_EQ(a->State, c.a ? osMarked : osNormal);
        EXPECT_EQ(b->State, c.b ? osMarked : osNormal);
        Release(c.to);
        EXPECT_EQ(a->State, c.a ? osSelected : osNormal);
        EXPECT_EQ(b->State, c.b ? osSelected : osNormal);
        EXPECT_EQ(D().SelectedCount, int{c.a} + int{c.b});
        EXPECT_EQ(W().EditState().Mode, emReady);
    }
    // A press on empty space and a release without a move clears the selection.
    Press({200, -250});
    EXPECT_EQ(W().StatusLine1(), "About to select inside a rectangle,");
    Release({200, -250});
    EXPECT_EQ(D().SelectedCount, 0);
    EXPECT_EQ(W().StatusLine1(), "Window ready :");
}

TEST_F(MouseTest, RightClickDuringADragRotatesACompleteGroupOnly) {
    Settings.RotationAngle = 90;
    TComponent* r = PlaceAt(kResistor, {100, -100});
    Press(r->Position);
    MoveTo({100, -110});
    QTest::mousePress(View(), Qt::RightButton, {}, At({100, -110}));
    QTest::mouseRelease(View(), Qt::RightButton, {}, At({100, -110}));
    // A part with no wires is a complete group by itself, so the turn is allowed, and the
    // left-button drag goes on afterwards.
    EXPECT_EQ(r->Angle, 90);
    EXPECT_EQ(W().EditState().Mode, emMoving);
    MoveTo({120, -110});
    Release({120, -110});
    EXPECT_EQ(r->Position, (TPoint{120, -110}));
    ExpectValid();

    // The wire now ties the first part to another. Pressing the first selects it alone, so the
    // connected objects differ in selection and the turn is refused.
    TComponent* other = PlaceAt(kResistor, {300, -100});
    WireDrag(r->PinPoint(0), other->PinPoint(0));
    Press(r->Position);
    const int before = beeps.count;
    QTest::mousePress(View(), Qt::RightButton, {}, At(r->Position));
    EXPECT_EQ(beeps.count, before + 1);
    EXPECT_EQ(r->Angle, 90);
    EXPECT_EQ(W().StatusLine1(),
              "You can only rotate when a complete group of objects are selected.");
    EXPECT_EQ(W().StatusLine2(),
              "This means : all objects that are connected must have the same selection status!");
    EXPECT_EQ(W().EditState().Mode, emMoving);
    QTest::mouseRelease(View(), Qt::RightButton, {}, At(r->Position));
    Release(r->Position);
    // Space mirrors a complete group and refuses the rest the same way.
    Key(Qt::Key_Space);
    EXPECT_EQ(W().StatusLine1(),
              "You can only mirror when a complete group of objects are selected.");
    EXPECT_FALSE(r->Mirrored);
    // A newly placed part is selected and unconnected, so mirroring works on it although the wired
    // pair is still in the design.
    TComponent* lone = PlaceAt(kResistor, {200, -250});
    Key(Qt::Key_Space);
    EXPECT_TRUE(lone->Mirrored);
    ExpectValid({.SelectedCount = false});
}

TEST_F(MouseTest, SpaceFlipsTheCornerOfTheWireBeingDrawn) {
    Press({100, -100}, {}, Qt::RightButton);
    MoveTo({200, -150});
    TWire* current = W().EditState().CurrentWire;
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(W().StatusLine1(), "Drawing wire with an ID of 65535");
    // The route starts out horizontal, with its corner at the end's X and the start's Y,
    // (200,-100). Space swaps this to the start's X and the end's Y, (100,-150).
    EXPECT_EQ(current->Node1->Position, (TPoint{200, -100}));
    Key(Qt::Key_Space);
    EXPECT_EQ(current->Node1->Position, (TPoint{100, -150}));
    // Until the release the wire has the temporary number 65535. NextNode is read beforehand
    // because the release gives that number to the wire and moves the counter on by one.
    const std::uint16_t next = D().NextNode;
    Release({200, -150}, Qt::RightButton);
    EXPECT_EQ(current->Number, next);
    EXPECT_EQ(D().NextNode, next + 1);
    ExpectValid({.SelectedCount = false});
    EXPECT_EQ(W().EditState().CurrentWire, nullptr);
}

// A change from outside (a dialog result, a paste) waits while the wire
// gesture holds objects of the design.
TEST_F(MouseTest, ChangesWaitForTheWireGesture) {
    int ran = 0;
    W().EditState().RunWhenFree([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    Press({100, -100}, {}, Qt::RightButton);
    MoveTo({200, -150});
    // Both this call and the placing below are held back. The two objects counted meanwhile are
    // the horizontal and vertical pieces of the bent wire; the resistor becomes the third after
    // the release.
    W().EditState().RunWhenFree([&] { ++ran; });
    W().PlaceKomp(201 + kResistor);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(D().Objects.size(), 2u);
    Release({200, -150}, Qt::RightButton);
    EXPECT_EQ(ran, 2);
    EXPECT_EQ(D().Objects.size(), 3u);
    ExpectValid();
}

TEST_F(MouseTest, AMoveWhileTheLastIsHandledIsDroppedWithTwoBeeps) {
    TComponent* r = PlaceAt(kResistor, {100, -100});
    Press(r->Position);
    // Set by hand to act as if an earlier event were still being handled. It is cleared before the
    // release, which would otherwise meet the same flag.
    W().EditState().InHandler = true;
    MoveTo({150, -100});
    EXPECT_EQ(beeps.count, 2);
    EXPECT_EQ(W().StatusLine1(), "Your PC is too slow : I just received");
    EXPECT_EQ(W().StatusLine2(), "a window message,while processing the previous one.");
    EXPECT_EQ(r->Position, (TPoint{100, -100}));
    W().EditState().InHandler = false;
    Release(r->Position);
}

TEST_F(MouseTest, DoubleClickBeepsUntilPropertiesCanOpenAndThenOpensThem) {
    TComponent* r = PlaceAt(kResistor, {100, -100});
    TComponent* g = PlaceAt(TComponentLibrary::GroundIndex, {300, -100});
    W().MouseModes().SetOpenProperties({}); // the window's own opener gone
    // The beep counts add up: one without an opener, one for the ground part and one for empty
    // space. The last double click, on the resistor, reaches the opener.
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(r->Position));
    EXPECT_EQ(beeps.count, 1);
    TSchematicObject* opened = nullptr;
    W().MouseModes().SetOpenProperties([&](TSchematicObject& o) { opened = &o; });
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(g->Position));
    EXPECT_EQ(beeps.count, 2);
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At({200, -250}));
    EXPECT_EQ(beeps.count, 3);
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(r->Position));
    EXPECT_EQ(opened, r);
}

TEST_F(MouseTest, PlacingTakesNamesAndRefusesAFullDesign) {
    W().PlaceKomp(201 + kResistor);
    W().PlaceKomp(201 + kResistor);
    auto* second = static_cast<TComponent*>(D().Objects[1]);
    EXPECT_EQ(second->Name, "R2");
    EXPECT_EQ(second->Position, (TPoint{200, -150}));
    EXPECT_EQ(D().Objects[0]->State, osNormal);
    EXPECT_EQ(W().StatusLine2(), "Resistor, R2,0 ( Nodes:3,4)");

    // A cancelled subcircuit choice still uses up a number.
    W().MouseModes().SetChooseSubcircuit([] { return std::string(); });
    // 204 is 201 plus library index 3. The counter started at 1, so 2 shows that the empty choice
    // took a number.
    W().PlaceKomp(204);
    EXPECT_EQ(D().NameCounters[TComponentLibrary::SubcircuitIndex], 2);

    // Two nodes far from the parts carry parallel wires that fill the object list to its limit.
    TNode* a = AddNode(D(), {4000, 4000});
    TNode* b = AddNode(D(), {4000, 4010});
    while (D().Objects.size() < MaxCollectionItems)
        AddWire(D(), a, b);
    boxes.Clear();
    W().PlaceKomp(201 + kResistor);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tervan memory error");
    // Two resistors moved the counter from 1 to 3; the refused third does not use up a number.
    EXPECT_EQ(D().NameCounters[kResistor], 3);
}

// A drag step the full lists have no room for shows its box once and ends
// the drag; the following moves do nothing.
TEST_F(MouseTest, AFullDesignEndsTheDragAfterOneBox) {
    TComponent* r1 = PlaceAt(kResistor, {100, -100});
    TComponent* r2 = PlaceAt(kResistor, {300, -100});
    WireDrag(r1->PinPoint(1), r2->PinPoint(1));
    TNode* a = AddNode(D(), {4000, 4000});
    TNode* b = AddNode(D(), {4000, 4010});
    while (D().Objects.size() < MaxCollectionItems)
        AddWire(D(), a, b);
    boxes.Clear();
    Press(r1->Position);
    // The first step of a wired drag has to add a bend. With the object list full there is no room
    // for it, so the part stays where it was and the drag ends.
    MoveTo({110, -100});
    MoveTo({120, -100});
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(W().EditState().Mode, emReady);
    Release({120, -100});
    EXPECT_EQ(r1->Position, (TPoint{100, -100}));
}

TEST_F(MouseTest, ScrollKeysAndTheKeypadAsTheWindowSystemDeliversThem) {
    W().SetZoom(100);
    // Each check builds on the position the key before it left: Down adds one line, and Page Up
    // takes a page from that.
    const int y = W().YPos();
    Key(Qt::Key_Down);
    EXPECT_EQ(W().YPos(), y + W().YLine());
    Key(Qt::Key_PageUp);
    EXPECT_EQ(W().YPos(), y + W().YLine() - W().YPage());
    Key(Qt::Key_Home);
    EXPECT_EQ(W().YPos(), 0);
    Key(Qt::Key_End);
    EXPECT_EQ(W().YPos(), W().YRange());
    const int x = W().XPos();
    Key(Qt::Key_Right);
    EXPECT_EQ(W().XPos(), x + W().XLine());

    // Straight to the widget, past any shortcut: the keypad modifier set.
    QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, "-");
    QCoreApplication::sendEvent(&W(), &minus);
    // Keypad minus raises the zoom value from 100 to 110, and keypad plus lowers it again. Without
    // the keypad modifier the minus key leaves it alone.
    EXPECT_EQ(W().Zoom(), 110);
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, "+");
    QCoreApplication::sendEvent(&W(), &plus);
    EXPECT_EQ(W().Zoom(), 100);
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier, "-");
    QCoreApplication::sendEvent(&W(), &plain);
    EXPECT_EQ(W().Zoom(), 100);
}

} // namespace
} // namespace tervan::test
