// Where a component's name and values go: beside the symbol on the side its
// narrow end faces, turning and mirroring with it, the text never upside down.
#include "model/ComponentLabel.h"
#include "tests/model/ModelFixture.h"

namespace tervan::test {
namespace {

TEST(ComponentLabel, SideFollowsTheFourQuarterTurnsAndMirroring) {
    using S = TComponentLabel::TSide;
    struct Case {
        int width, height, angle;
        bool mirrored;
        S side;
    };
    const Case cases[] = {
        // A tall symbol (a resistor standing up): the label starts on the right.
        {10, 40, 0, false, S::Right},
        {10, 40, 90, false, S::Top},
        {10, 40, 180, false, S::Left},
        {10, 40, 270, false, S::Bottom},
        {10, 40, 0, true, S::Left},
        {10, 40, 90, true, S::Top},
        {10, 40, 180, true, S::Right},
        {10, 40, 270, true, S::Bottom},
        // A wide symbol (a coil lying down): the label starts above.
        {20, 10, 0, false, S::Top},
        {20, 10, 90, false, S::Left},
        {20, 10, 180, false, S::Bottom},
        {20, 10, 270, false, S::Right},
        {20, 10, 90, true, S::Right},
        // Angles between quarter turns round to the nearest; 360 is 0.
        {10, 40, 45, false, S::Top},
        {10, 40, 44, false, S::Right},
        {10, 40, 360, false, S::Right},
        {10, 40, -90, false, S::Bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.angle
                                          << (c.mirrored ? " mirrored" : ""));
        EXPECT_EQ(LabelSide(c.width, c.height, c.angle, c.mirrored), c.side);
    }
}

class LabelLayoutTest : public ::testing::Test {
protected:
    TestLibrary library;
    TDesign design;
    RecordingDevice device;
    TRect clip{-10000, 10000, 10000, -10000};
};

TEST_F(LabelLayoutTest, TheLabelLiesBesideTheSymbolAndNeverOnIt) {
    TComponent* r = design.PlaceEntry(kResistor, {100, 50}, device, clip);
    ASSERT_NE(r, nullptr);
    r->Values = {std::string("10K")};
    struct Case {
        int angle;
        bool mirrored;
        TPoint anchor;
        THAlign h;
        TVAlign v;
    };
    // The resistor is 10 wide and 40 tall: half 5 across, 20 along.
    const int gap = TComponentLabel::Gap;
    const Case cases[] = {
        {0, false, {105 + gap, 50}, THAlign::Left, TVAlign::Middle},
        {90, false, {100, 55 + gap}, THAlign::Centre, TVAlign::Bottom},
        {180, false, {95 - gap, 50}, THAlign::Right, TVAlign::Middle},
        {270, false, {100, 45 - gap}, THAlign::Centre, TVAlign::Top},
        {0, true, {95 - gap, 50}, THAlign::Right, TVAlign::Middle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << (c.mirrored ? " mirrored" : ""));
        r->Angle = static_cast<std::int16_t>(c.angle);
        r->Mirrored = c.mirrored;
        const auto label = LayOutLabel(*r);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->Text, "R1 10K");
        EXPECT_EQ(label->Anchor, c.anchor);
        EXPECT_EQ(label->HAlign, c.h);
        EXPECT_EQ(label->VAlign, c.v);
        // The text's box stays clear of the symbol's drawn extent.
        const TBox box = Normalise(label->Box);
        const bool turned = c.angle % 180 != 0;
        const int halfX = turned ? 20 : 5, halfY = turned ? 5 : 20;
        const bool clear = box.MinX > 100 + halfX || box.MaxX < 100 - halfX ||
                           box.MinY > 50 + halfY || box.MaxY < 50 - halfY;
        EXPECT_TRUE(clear);
    }
}

TEST_F(LabelLayoutTest, TextsOfComponentsMetersAndGrounds) {
    TComponent* r = design.PlaceEntry(kResistor, {0, 0}, device, clip);
    r->Values = {std::nullopt};
    EXPECT_EQ(LabelText(*r), "R1"); // an empty value is left out
    TComponent* q = design.PlaceEntry(kTransistor, {100, 0}, device, clip);
    q->Values = {std::string("BC547"), std::string("AREA=2")};
    EXPECT_EQ(LabelText(*q), "Q1 BC547 AREA=2");
    TComponent* meter = design.PlaceEntry(TComponentLibrary::VMeterIndex, {200, 0}, device, clip);
    EXPECT_EQ(LabelText(*meter), *meter->Name); // a meter shows its name only
    TComponent* ground = design.PlaceEntry(TComponentLibrary::GroundIndex, {300, 0}, device, clip);
    EXPECT_FALSE(LayOutLabel(*ground)); // nothing to show
}

} // namespace
} // namespace tervan::test
