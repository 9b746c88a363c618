// The single calls of the editor's gestures: selecting one object, placing
// one library entry with names that never collide, the changed area, and
// the ground that leaves its net.
#include "tests/model/ModelFixture.h"

namespace tervan::test {
namespace {

class PlacementTest : public ModelTest {
protected:
    TComponent* PlaceEntry(std::size_t index, TPoint at) {
        design.DeselectAll(device, kClip);
        return design.PlaceEntry(index, at, device, kClip);
    }
};

TEST_F(PlacementTest, SelectDeselectAndToggleKeepTheCount) {
    TComponent* a = PlaceEntry(kResistor, {0, 0});
    TComponent* b = PlaceEntry(kResistor, {100, 0});
    EXPECT_EQ(design.SelectedCount, 1);
    design.Select(a, device, kClip);
    design.Select(a, device, kClip);
    EXPECT_EQ(design.SelectedCount, 2);
    design.ToggleSelected(b, device, kClip);
    EXPECT_EQ(b->State, osNormal);
    EXPECT_EQ(design.SelectedCount, 1);
    design.Deselect(b, device, kClip);
    EXPECT_EQ(design.SelectedCount, 1);
    design.ToggleSelected(a, device, kClip);
    EXPECT_EQ(design.SelectedCount, 0);
    ExpectValid();
}

TEST_F(PlacementTest, FindObjectAtWithAFilterSkipsWhatItRefuses) {
    DrawWire({-50, 0}, {50, 0});
    TComponent* r = PlaceEntry(kResistor, {0, 0});
    EXPECT_EQ(design.FindObjectAt({0, 0}, kTolerance)->Kind(), okWire);
    EXPECT_EQ(design.FindObjectAt({0, 0}, kTolerance,
                                  [](const TSchematicObject& o) { return o.Kind() != okWire; }),
              r);
}

// Counters are per definition, so without the rule a second kind of source
// would repeat V1; the counter still moves past the number used.
TEST_F(PlacementTest, PlacedAndPastedNamesNeverRepeatAnotherObjectsName) {
    auto source = std::make_unique<TComponentDef>(*TestLibrary::Resistor());
    source->Name = "&AC Source";
    source->Parameters.DefText = "V\\nodes AC \\value";
    const std::size_t ac = ComponentLibrary.Count();
    ComponentLibrary.Append(std::move(source));
    auto dc = std::make_unique<TComponentDef>(*TestLibrary::Resistor());
    dc->Name = "&DC Source";
    dc->Parameters.DefText = "v\\nodes DC \\value";
    const std::size_t dcIndex = ComponentLibrary.Count();
    ComponentLibrary.Append(std::move(dc));
    design.NameCounters.resize(ComponentLibrary.Count(), 1);

    EXPECT_EQ(PlaceEntry(ac, {0, 0})->Name, "V1");
    EXPECT_EQ(PlaceEntry(dcIndex, {100, 0})->Name, "v2");
    EXPECT_EQ(design.NameCounters[dcIndex], 3);
    EXPECT_EQ(PlaceEntry(ac, {200, 0})->Name, "V3");
    // The V-Meter's VSTAT1 and the A-Meter's VDUMMY1 differ, so both keep 1.
    EXPECT_EQ(PlaceEntry(TComponentLibrary::VMeterIndex, {0, 200})->Name, "VSTAT1");
    EXPECT_EQ(PlaceEntry(TComponentLibrary::AMeterIndex, {100, 200})->Name, "VDUMMY1");

    TCopyBuffer buffer;
    buffer.CopySelection(design); // the A-Meter
    design.DeselectAll(device, kClip);
    design.Select(design.FindObjectAt({0, 0}, kTolerance), device, kClip);
    buffer.CopySelection(design); // V1
    ASSERT_EQ(buffer.PasteBuffer(design, device, kClip, {0, -300}), 1);
    EXPECT_EQ(static_cast<TComponent*>(design.Objects[design.Objects.size() - 1])->Name, "V4");
    EXPECT_EQ(design.NameCounters[ac], 5);
}

TEST_F(PlacementTest, APlacementRefusedForTheLimitUsesUpNoNumber) {
    FillObjects();
    EXPECT_EQ(PlaceEntry(kResistor, {0, 0}), nullptr);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tervan memory error");
    EXPECT_EQ(design.NameCounters[kResistor], 1);

    const int number = design.TakeSubcircuitNumber();
    EXPECT_EQ(design.PlaceSubcircuit("AMP", number, {0, 0}, device, kClip), nullptr);
    EXPECT_EQ(design.NameCounters[TComponentLibrary::SubcircuitIndex], 1);
}

TEST_F(PlacementTest, PlacingTheSubcircuitEntryTakesTheChosenCircuit) {
    const int number = design.TakeSubcircuitNumber();
    TComponent* x = design.PlaceSubcircuit("AMP", number, {0, 0}, device, kClip);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Name, "X1");
    EXPECT_EQ(x->Pins.size(), 4u);
    EXPECT_EQ(design.SelectedCount, 1);
    EXPECT_EQ(design.PlaceSubcircuit("GONE", design.TakeSubcircuitNumber(), {0, 0}, device, kClip),
              nullptr);
    EXPECT_EQ(design.NameCounters[TComponentLibrary::SubcircuitIndex], 3);
}

// What a rotation or a clean-up changed is reported, so a gesture repaints
// the selection's old and new places and every merged node.
TEST_F(PlacementTest, OperationsReportTheAreaTheyChanged) {
    TComponent* r = PlaceEntry(kResistor, {0, 0});
    design.TakeChangedArea();
    TRect bounds{};
    ASSERT_TRUE(design.RotateSelection(device, kClip, bounds));
    EXPECT_FALSE(bounds.IsEmpty());
    const TRect changed = design.TakeChangedArea();
    TRect rotated{};
    r->GetBounds(rotated);
    EXPECT_LE(changed.Left, std::min(bounds.Left, rotated.Left));
    EXPECT_GE(changed.Right, std::max(bounds.Right, rotated.Right));
    ExpectValid();

    design.DeselectAll(device, kClip);
    TNode* a = TNode::Create(design, {100, 0}, 7);
    TNode* m = TNode::Create(design, {150, 0}, 7);
    TNode* b = TNode::Create(design, {200, 0}, 7);
    TWire::Create(design, 7, 0, a, m)->State = osNormal;
    TWire::Create(design, 7, 0, m, b)->State = osNormal;
    design.TakeChangedArea();
    // The two collinear wires become one: the middle node's spot changed.
    const TRect cleaned = design.CleanUp();
    EXPECT_LE(cleaned.Left, 148);
    EXPECT_GE(cleaned.Right, 152);
}

// The ground is dragged onto the end of the older wire, so the clean-up
// merges its node into that wire's end; deleting the ground with that wire
// must give the resistor's net a fresh number in either creation order.
TEST_F(PlacementTest, DeletingTheLastGroundRenumbersTheNetInEveryOrder) {
    for (bool groundFirst : {false, true}) {
        SCOPED_TRACE(groundFirst ? "ground first" : "resistor wire first");
        TDesign fresh{&hooks};
        TDesign& d = fresh;
        auto place = [&](std::size_t index, TPoint at) {
            d.DeselectAll(device, kClip);
            return d.PlaceEntry(index, at, device, kClip);
        };
        auto wire = [&](TPoint a, TPoint b) {
            d.DeselectAll(device, kClip);
            TWireDrawing drawing(d);
            ASSERT_TRUE(drawing.Start(device, kClip, a, b, 2 * kTolerance));
            drawing.Finish(device, kClip, b, 2 * kTolerance);
            d.DeselectAll(device, kClip);
        };
        TComponent* r = nullptr;
        TComponent* ground = nullptr;
        if (groundFirst) {
            ground = place(TComponentLibrary::GroundIndex, {50, 0});
            wire({50, 10}, {0, 10});
            r = place(kResistor, {0, 100});
            wire({0, 80}, {0, 10});
        } else {
            r = place(kResistor, {0, 100});
            wire({0, 80}, {0, 10});
            ground = place(TComponentLibrary::GroundIndex, {50, 0});
            wire({50, 10}, {0, 10});
        }
        ASSERT_EQ(r->Pins[0].Number, 0);
        d.DeselectAll(device, kClip);
        d.Select(ground, device, kClip);
        TRect area{};
        ASSERT_TRUE(d.MoveSelection(device, kClip, -50, 0, area));
        d.CleanUp();
        TSchematicObject* older = nullptr;
        for (TSchematicObject* o : d.Objects)
            if (o->Kind() == okWire && o->HitTest({0, 50}, kTolerance))
                older = o;
        ASSERT_NE(older, nullptr);
        d.DeselectAll(device, kClip);
        d.Select(ground, device, kClip);
        d.Select(older, device, kClip);
        d.DeleteSelection(device, kClip);
        EXPECT_NE(r->Pins[0].Number, 0);
        EXPECT_NE(r->Pins[0].Number, NoNumber);
        const auto problems = CheckDesign(d);
        EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    }
}

} // namespace
} // namespace tervan::test
