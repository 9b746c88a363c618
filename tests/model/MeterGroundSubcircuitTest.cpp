// Meters, ground symbols and subcircuits.
#include "ModelFixture.h"

namespace tervan::test {
namespace {

using SpecialComponentsTest = ModelTest;

// Each meter type counts its names separately: the ammeter placed in between does not use up a
// number, so the second voltmeter is VSTAT2.
TEST_F(SpecialComponentsTest, MeterNamesAndModes) {
    // The fixture's Place creates a TMeter for both meter indexes but returns it as a TComponent,
    // which is why the cast is valid.
    auto* v = static_cast<TMeter*>(Place(TComponentLibrary::VMeterIndex, {0, 0}));
    auto* a = static_cast<TMeter*>(Place(TComponentLibrary::AMeterIndex, {100, 0}));
    EXPECT_EQ(v->Name, "VSTAT1");
    EXPECT_EQ(a->Name, "VDUMMY1");
    EXPECT_EQ(v->MeterMode, 0);
    EXPECT_EQ(a->MeterMode, 6);
    EXPECT_EQ(v->Kind(), okMeter);
    auto* v2 = static_cast<TMeter*>(Place(TComponentLibrary::VMeterIndex, {0, 200}));
    EXPECT_EQ(v2->Name, "VSTAT2");
    EXPECT_EQ(v->Pins.size(), 2u);
}

// Pins run up the left side and then down the right side; with three pins the single right one
// sits halfway, at y = 15.
TEST_F(SpecialComponentsTest, GeneratedSubcircuitSymbols) {
    struct Case {
        int pins;
        std::vector<TPoint> nodePoints; // before centring
        int width, height;
    } cases[] = {
        {4, {{0, 10}, {0, 20}, {70, 20}, {70, 10}}, 71, 36},
        {3, {{0, 10}, {0, 20}, {70, 15}}, 71, 36},
        {1, {{0, 10}}, 51, 26}, // no right pin: the box ends at x = 50
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pins);
        // The fixture's library starts without generated symbols and each case has its own pin
        // count, so nothing can be found yet.
        EXPECT_EQ(FindSubcircuitDefinition(c.pins), -1);
        int index = MakeSubcircuitDefinition(c.pins);
        ASSERT_GE(index, 0);
        EXPECT_EQ(FindSubcircuitDefinition(c.pins), index);
        const TComponentDef& def = ComponentLibrary.At(static_cast<std::size_t>(index));
        EXPECT_EQ(def.Name, " Subcircuit" + std::to_string(c.pins));
        EXPECT_EQ(def.Symbol.Width, c.width);
        EXPECT_EQ(def.Symbol.Height, c.height);
        // Centring moves (width div 2, -5 + height div 2) to the origin: the
        // notch's circle reaches down to y = -5.
        TPoint centre{static_cast<std::int16_t>(c.width / 2),
                      static_cast<std::int16_t>(-5 + c.height / 2)};
        ASSERT_EQ(def.Symbol.NodePoints.size(), c.nodePoints.size());
        for (std::size_t i = 0; i < c.nodePoints.size(); ++i)
            EXPECT_EQ(def.Symbol.NodePoints[i],
                      (TPoint{static_cast<std::int16_t>(c.nodePoints[i].X - centre.X),
                              static_cast<std::int16_t>(c.nodePoints[i].Y - centre.Y)}));
        ASSERT_EQ(def.Symbol.Arcs.size(), 1u);
        EXPECT_EQ(def.Symbol.Arcs[0].StartX, 50);
        EXPECT_EQ(def.Symbol.Arcs[0].EndX, -50);
        // Four lines plus one for each pin: 8, 7 and 5 in the three cases.
        EXPECT_EQ(def.Symbol.Lines.size(), 4u + static_cast<std::size_t>(c.pins));
        EXPECT_EQ(def.Parameters.DefText, "X \\nodes \\circuit");
        ASSERT_EQ(def.Parameters.Params.size(), 1u);
        EXPECT_EQ(def.Parameters.Params[0].Kind, pkCircuit);
        EXPECT_EQ(def.Parameters.Params[0].LibraryFile, Settings.SubcktPath);
    }
    // Counts outside 1 to MaxSubcircuitPins give -1 instead of an index.
    EXPECT_EQ(MakeSubcircuitDefinition(0), -1);
    EXPECT_EQ(MakeSubcircuitDefinition(MaxSubcircuitPins + 1), -1);
}

// AMP and BUF both have four nodes in the fixture's library file, so the second placement reuses
// the definition generated by the first. The circuit's own name is kept in Values, not in the
// shared definition.
TEST_F(SpecialComponentsTest, PlacingSubcircuits) {
    std::size_t before = ComponentLibrary.Count();
    int n1 = design.TakeNameNumber(TComponentLibrary::SubcircuitIndex);
    TSubcircuit* amp = TSubcircuit::Place(design, "AMP", {0, 0}, n1);
    int n2 = design.TakeNameNumber(TComponentLibrary::SubcircuitIndex);
    TSubcircuit* buf = TSubcircuit::Place(design, "BUF", {200, 0}, n2);
    ASSERT_TRUE(amp && buf);
    EXPECT_EQ(ComponentLibrary.Count(), before + 1) << "one generated definition for 4 pins";
    EXPECT_EQ(amp->Definition, buf->Definition);
    EXPECT_EQ(amp->Name, "X1");
    EXPECT_EQ(buf->Name, "X2");
    EXPECT_EQ(amp->Values, (std::vector<std::optional<std::string>>{"AMP"}));
    EXPECT_EQ(amp->Pins.size(), 4u);
    EXPECT_EQ(amp->Kind(), okSubcircuit);
    // The file has no circuit of this name, so nothing is created and the list keeps its two
    // objects.
    EXPECT_EQ(TSubcircuit::Place(design, "NOSUCH", {0, 0}, 3), nullptr);
    EXPECT_EQ(design.Objects.size(), 2u);
    // TSubcircuit::Place was called directly, without the fixture's Place that sets SelectedCount,
    // so the counter is left out of the check.
    ExpectValid({.SelectedCount = false});
}

} // namespace
} // namespace tervan::test
