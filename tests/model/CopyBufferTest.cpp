/*
 * Checks copying a selection into a buffer and pasting it into a design. CopySelection records the
 * selected objects and their nodes; PasteBuffer builds new objects from those records around a
 * given centre and gives them new nets, ground excepted, so the buffer can be used after its
 * source design is gone. Pasted objects land at the end of Objects, after the ones already there,
 * which is why the tests find them by index.
 */
#include "ModelFixture.h"

#include <set>

namespace tervan::test {
namespace {

class CopyBufferTest : public ModelTest {
protected:
    int Paste(TDesign& into, TPoint centre = {500, 500}) {
        // Without this, objects still selected from before would mix with the pasted ones and
        // SelectedCount would not be the number pasted.
        into.DeselectAll(device, kClip);
        int made = buffer.PasteBuffer(into, device, kClip, centre);
        return made;
    }
    // Nodes on one net share a number and count once; the set is ordered, so its last element is
    // the highest net.
    std::set<std::uint16_t> NetNumbers(const TDesign& of) const {
        std::set<std::uint16_t> numbers;
        for (TNode* node : of.Nodes)
            numbers.insert(node->Number);
        return numbers;
    }
    TCopyBuffer buffer;
};

TEST_F(CopyBufferTest, ResistorsAndTheirWirePasteWithNewNamesAndNets) {
    TComponent* r1 = Place(kResistor, {0, 0});
    TComponent* r2 = Place(kResistor, {100, 0});
    DrawWire({0, 20}, {100, 20});
    Select({r1, r2, Wires().at(0)});
    buffer.CopySelection(design);
    ASSERT_EQ(buffer.Records.size(), 3u);
    // Each resistor brings two nodes, and the wire ends on two of them, so it adds none.
    EXPECT_EQ(buffer.NodeRecords.size(), 4u);
    EXPECT_EQ(buffer.Centre, (TPoint{50, 0}));
    std::uint16_t highest = *NetNumbers(design).rbegin();

    EXPECT_EQ(Paste(design), 3);
    ASSERT_EQ(design.Objects.size(), 6u);
    auto* p1 = static_cast<TComponent*>(design.Objects[3]);
    auto* p2 = static_cast<TComponent*>(design.Objects[4]);
    EXPECT_EQ(p1->Name, "R3");
    EXPECT_EQ(p2->Name, "R4");
    // The offset is the paste centre minus the copied centre, (500, 500) - (50, 0) = (450, 500),
    // and it also takes the wire's end (0, 20) to (450, 520).
    EXPECT_EQ(p1->Position, (TPoint{450, 500}));
    EXPECT_EQ(p1->State, osSelected);
    EXPECT_EQ(design.SelectedCount, 3);
    auto* w = static_cast<TWire*>(design.Objects[5]);
    EXPECT_EQ(w->End1, (TPoint{450, 520}));
    EXPECT_GT(w->Number, highest) << "pasted nets are above every net of the design";
    EXPECT_EQ(p1->Pins[1].Number, w->Number);
    EXPECT_EQ(p2->Pins[1].Number, w->Number);
    EXPECT_NE(p1->Pins[0].Number, p2->Pins[0].Number)
        << "pins not joined by a copied wire keep separate nets";
    ExpectValid();
}

TEST_F(CopyBufferTest, APinWireToAnUnselectedPartIsNotCopied) {
    TComponent* r1 = Place(kResistor, {0, 0});
    Place(kResistor, {100, 0});
    DrawWire({0, 20}, {100, 20});
    Select({r1});
    buffer.CopySelection(design);
    ASSERT_EQ(buffer.Records.size(), 1u);
    Paste(design);
    auto* pasted = static_cast<TComponent*>(design.Objects.back());
    // In the source this node also has the wire attached; the pasted node must list the component
    // alone, with nothing pointing back to the wire left behind.
    EXPECT_EQ(pasted->Pins[1].Node->Attached, (std::vector<TSchematicObject*>{pasted}));
    ExpectValid();
}

TEST_F(CopyBufferTest, APastedGroundGivesItsNetZero) {
    Place(TComponentLibrary::GroundIndex, {0, 0});
    Place(kResistor, {100, 30});
    DrawWire({0, 10}, {100, 10});
    for (TSchematicObject* object : design.Objects)
        object->State = osSelected;
    buffer.CopySelection(design);
    Paste(design);
    auto* pastedR = static_cast<TComponent*>(design.Objects[4]);
    EXPECT_EQ(pastedR->Pins[0].Number, 0);
    EXPECT_NE(pastedR->Pins[1].Number, 0);
    ExpectValid();
}

TEST_F(CopyBufferTest, MeterNames) {
    TComponent* v = Place(TComponentLibrary::VMeterIndex, {0, 0});
    TComponent* a = Place(TComponentLibrary::AMeterIndex, {100, 0});
    static_cast<TMeter*>(v)->MeterMode = 3;
    Select({v, a});
    buffer.CopySelection(design);
    Paste(design);
    auto* pv = static_cast<TMeter*>(design.Objects[2]);
    auto* pa = static_cast<TMeter*>(design.Objects[3]);
    EXPECT_EQ(pv->Name, std::nullopt) << "a pasted V-Meter has no name";
    EXPECT_EQ(pv->MeterMode, 3);
    EXPECT_EQ(pa->Name, "VMeter2") << "a pasted A-Meter is named VMeter and its counter";
    EXPECT_EQ(pa->MeterMode, 6);
    EXPECT_EQ(pv->Kind(), okMeter);
    ExpectValid();
}

TEST_F(CopyBufferTest, NothingSelectedCopiesNothing) {
    Place(kResistor, {0, 0});
    // Placing leaves a component selected, so it must be deselected to get an empty selection.
    design.DeselectAll(device, kClip);
    buffer.CopySelection(design);
    EXPECT_TRUE(buffer.Empty());
    EXPECT_TRUE(buffer.NodeRecords.empty());
    EXPECT_EQ(Paste(design), 0);
    EXPECT_EQ(design.Objects.size(), 1u);
}

TEST_F(CopyBufferTest, TwoPastesAreIndependentAndOutliveTheSource) {
    auto source = std::make_unique<TDesign>(&hooks);
    int n = source->TakeNameNumber(kResistor);
    TComponent::Place(*source, kResistor, {0, 0}, n);
    DrawWireIn(*source, {0, 20}, {0, 60});
    for (TSchematicObject* object : source->Objects)
        object->State = osSelected;
    buffer.CopySelection(*source);
    // The source design goes before the first paste, so the buffer must not depend on its objects
    // or nodes.
    source.reset();

    EXPECT_EQ(Paste(design, {0, 0}), 2);
    std::set<std::uint16_t> first = NetNumbers(design);
    EXPECT_EQ(Paste(design, {300, 0}), 2);
    std::set<std::uint16_t> both = NetNumbers(design);
    EXPECT_EQ(both.size(), 2 * first.size()) << "the second copy has nets of its own";
    EXPECT_EQ(design.Objects.size(), 4u);
    ExpectValid({.SelectedCount = false});
}

TEST_F(CopyBufferTest, ASubcircuitGoneFromTheFileIsSkipped) {
    int n = design.TakeNameNumber(TComponentLibrary::SubcircuitIndex);
    TSubcircuit* x = TSubcircuit::Place(design, "AMP", {0, 0}, n);
    ASSERT_NE(x, nullptr);
    TPoint pin = x->Pins[0].Node->Position;
    DrawWire(pin, {static_cast<std::int16_t>(pin.X - 40), pin.Y});
    TComponent* r = Place(kResistor, {200, 0});
    for (TSchematicObject* object : design.Objects)
        object->State = osSelected;
    buffer.CopySelection(design);
    (void)r;

    // Only now does AMP vanish from the file: it had to exist while the subcircuit was placed. The
    // paste then finds no definition for it.
    library.Dir().Write("subckt.lib", ".subckt BUF 1 2 3 4\n.ends\n");
    std::size_t nodesBefore = design.Nodes.size();
    EXPECT_EQ(Paste(design), 2) << "the wire and the resistor";
    EXPECT_EQ(design.SelectedCount, 2);
    // Two ends of the wire and two pins of the resistor; the wire's end at the lost pin still
    // needs its node.
    EXPECT_EQ(design.Nodes.size(), nodesBefore + 4) << "no node is left for the missing pins";
    ExpectValid();
}

TEST_F(CopyBufferTest, APasteThatDoesNotFitAddsNothing) {
    Place(kResistor, {0, 0});
    // Placing left the resistor selected, so the buffer holds one object for a design that the
    // next step fills.
    buffer.CopySelection(design);
    FillObjects();
    EXPECT_EQ(Paste(design), 0);
    EXPECT_EQ(design.Objects.size(), MaxCollectionItems);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Tervan memory error");
}

} // namespace
} // namespace tervan::test
