// The two status lines of every mode and the description of one selected object.
#include "editor/StatusLines.h"
#include "model/Meter.h"
#include "tests/editor/MouseFixture.h"

namespace tervan::test {
namespace {

TEST_F(MouseTest, StatusLinesOfEveryMode) {
    // ComposeStatus receives the lines shown before the call. The expected "before 1" and "before
    // 2" below show that emPickAlt, emMirroring and emRotating hand them back unchanged instead of
    // composing new text.
    const TStatusLines previous{"before 1", "before 2"};
    TComponent* r = PlaceAt(kResistor, {100, -100});
    r->Values[0] = "10k";
    // The value follows the name with no space after the comma, and the node numbers are those of
    // the first two pins placed in a new design.
    const std::string one = "Resistor, R1,10k ( Nodes:1,2)";
    TComponent* r2 = PlaceAt(kResistor, {300, -100});
    struct Case {
        TEditMode mode;
        int selected;
        std::string line1, line2;
    };
    // In emReady with nothing selected, the second line is the design's file name.
    const std::string file = D().FileName;
    const Case cases[] = {
        {emReady, 0, "Window ready :", file},
        {emReady, 1, "1 Object selected :", one},
        {emReady, 2, "2 objects selected", ""},
        {emPickObject, 1, "Selecting one object :", one},
        {emPickObject, 2, "Selecting multiple objects / About to move", ""},
        {emPickSelected, 1, "Selecting one object :", one},
        {emMoving, 1, "Moving selected object.", ""},
        {emMoving, 2, "Moving 2 objects.", ""},
        {emPickAlt, 1, "before 1", "before 2"},
        {emArmOutsideBorder, 0, "About to select outside a rectangle,",
         "with the border included."},
        {emArmOutside, 0, "About to select outside a rectangle,", "without the border."},
        {emArmInsideBorder, 0, "About to select inside a rectangle,", "with the border included."},
        {emArmInside, 0, "About to select inside a rectangle,", "without the border."},
        {emRectOutsideBorder, 0, "Selecting outside a rectangle,with the border included.", ""},
        {emRectOutside, 0, "Selecting outside a rectangle,without the border.", ""},
        {emRectInsideBorder, 0, "Selecting inside a rectangle,with the border included.", ""},
        {emRectInside, 0, "Selecting inside a rectangle,without the border.", ""},
        {emWireArmed, 0, "About to draw a new wire.", ""},
        {emWireDrawing, 0, "Drawing wire with an ID of 65535", ""},
        {emBusy, 0, "Please wait while processing...", ""},
        {emMirroring, 1, "before 1", "before 2"},
        {emRotating, 1, "before 1", "before 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " with " + std::to_string(c.selected));
        // The same two resistors serve every row, so both states and the count are set anew each
        // time. They have to agree: with one selected, only r is marked, which is why the
        // description is that of R1 and not R2.
        r->State = c.selected >= 1 ? osSelected : osNormal;
        r2->State = c.selected >= 2 ? osSelected : osNormal;
        D().SelectedCount = static_cast<std::uint16_t>(c.selected);
        const auto lines = ComposeStatus(c.mode, D(), previous);
        ASSERT_TRUE(lines.has_value());
        EXPECT_EQ(lines->Line1, c.line1);
        EXPECT_EQ(lines->Line2, c.line2);
    }
    // This mode yields no lines at all, which differs from returning the previous ones.
    EXPECT_FALSE(ComposeStatus(emDestroying, D(), previous).has_value());
}

TEST_F(MouseTest, DescriptionsOfMetersAndParts) {
    TComponent* v = PlaceAt(TComponentLibrary::VMeterIndex, {100, -100});
    // ObjectDescription takes the design and not an object, so each check here reads the component
    // placed just before it.
    EXPECT_EQ(ObjectDescription(D()), "V-Meter, Voltage, VSTAT1 ( Nodes:1,2)");
    // Changing the mode alters the meter kind and the quantity in the text, while the name given
    // at placement, VSTAT1, stays.
    static_cast<TMeter*>(v)->MeterMode = 9;
    EXPECT_EQ(ObjectDescription(D()), "A-Meter, Magnitude, VSTAT1 ( Nodes:1,2)");
    PlaceAt(TComponentLibrary::GroundIndex, {300, -100});
    // A ground has neither name nor value to show, and its single pin is on node 0.
    EXPECT_EQ(ObjectDescription(D()), "Ground ( Nodes:0)");
    W().PlaceKomp(201 + kResistor);
    EXPECT_EQ(W().StatusLine1(), "1 Object selected :");
    // The meter took nodes 1 and 2 and the ground uses 0, so this resistor gets 3 and 4. Its value
    // is still the initial 0.
    EXPECT_EQ(W().StatusLine2(), "Resistor, R1,0 ( Nodes:3,4)");
}

} // namespace
} // namespace tervan::test
