/*
 * Checks in two steps how axis labels are thinned out: LabelBox turns an anchor, an alignment and
 * a text size into a rectangle, and FitAxisLabels takes labels and rectangles, matched by index,
 * and returns which to draw. The first two tests feed each step alone with small numbers. The last
 * one chains both behind ComputeAxes and checks the rules that must hold for any result, besides
 * the number of labels left.
 */
#include "postprocessor/AxisLabelFit.h"
#include "postprocessor/GraphAxes.h"
#include "postprocessor/GraphScale.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace tervan {
namespace {

// A text 40 pixels long in a font 12 + 3 pixels high.
TEST(AxisLabelFitTest, ABoxLiesWhereTheDrawingPutsTheText) {
    // A box lists left, bottom, right, top, with y growing upwards: top alignment at y 25 with a
    // height of 12 + 3 gives 10 to 25. Rotated text runs upwards, so its 40 pixels lie along y and
    // its height along x: bottom alignment at x 25 covers 10 to 25, top alignment 25 to 40.
    struct Case {
        const char* name;
        TAxisLabel label;
        TLabelBox box;
    };
    const Case cases[] = {
        {"left, top", {100, 25, "", THAlign::Left, TVAlign::Top}, {100, 10, 140, 25}},
        {"centre, top", {100, 25, "", THAlign::Centre, TVAlign::Top}, {80, 10, 120, 25}},
        {"right, top", {100, 25, "", THAlign::Right, TVAlign::Top}, {60, 10, 100, 25}},
        {"centre, bottom", {100, 0, "", THAlign::Centre, TVAlign::Bottom}, {80, 0, 120, 15}},
        {"rotated left, bottom",
         {25, 30, "", THAlign::Left, TVAlign::Bottom, TLabelFont::Rotated},
         {10, 30, 25, 70}},
        {"rotated centre, bottom",
         {25, 100, "", THAlign::Centre, TVAlign::Bottom, TLabelFont::Rotated},
         {10, 80, 25, 120}},
        {"rotated right, bottom",
         {25, 230, "", THAlign::Right, TVAlign::Bottom, TLabelFont::Rotated},
         {10, 190, 25, 230}},
        {"rotated left, top",
         {25, 30, "", THAlign::Left, TVAlign::Top, TLabelFont::Rotated},
         {25, 30, 40, 70}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelBox(c.label, 40, 12, 3), c.box) << c.name;
}

TEST(AxisLabelFitTest, AnInnerNumberGivesWayToWhatItWouldRunInto) {
    const TAxisLabel end{0, 0, "end"};
    // The closing true marks the label as an inner one, which may be dropped; the end label above
    // leaves that member at its default.
    const TAxisLabel inner{0, 0, "inner", THAlign::Left, TVAlign::Top, TLabelFont::Normal, true};
    const TAxisLabel rotatedInner{0,   0, "r", THAlign::Left, TVAlign::Top, TLabelFont::Rotated,
                                  true};
    struct Case {
        const char* name;
        std::vector<TAxisLabel> labels;
        std::vector<TLabelBox> boxes;
        std::vector<bool> drawn;
    };
    const Case cases[] = {
        {"clear of the end", {end, inner}, {{0, 0, 10, 10}, {20, 0, 30, 10}}, {true, true}},
        {"exactly the gap away", {end, inner}, {{0, 0, 10, 10}, {14, 0, 24, 10}}, {true, true}},
        {"within the gap", {end, inner}, {{0, 0, 10, 10}, {13, 0, 23, 10}}, {true, false}},
        {"over the end", {end, inner}, {{0, 0, 10, 10}, {5, 5, 15, 15}}, {true, false}},
        {"the end listed later still wins",
         {inner, end},
         {{5, 0, 15, 10}, {0, 0, 10, 10}},
         {false, true}},
        {"ends overlapping each other both stay",
         {end, end},
         {{0, 0, 10, 10}, {5, 0, 15, 10}},
         {true, true}},
        {"of two inner ones the first stays, the third fits again",
         {inner, inner, inner},
         {{0, 0, 10, 10}, {8, 0, 18, 10}, {16, 0, 26, 10}},
         {true, false, true}},
        {"another font is another axis",
         {end, rotatedInner},
         {{0, 0, 10, 10}, {0, 0, 10, 10}},
         {true, true}},
        {"above the other, clear", {end, inner}, {{0, 0, 10, 10}, {0, 14, 10, 24}}, {true, true}},
    };
    // With a gap of 4, a box ending at 10 blocks anything that starts below 14, so 14 stays and 13
    // goes. Dropped labels block nothing: of the three inner boxes, the one from 16 to 26 overlaps
    // the dropped 8 to 18 but is clear of 0 to 10, and is drawn.
    for (const Case& c : cases)
        EXPECT_EQ(FitAxisLabels(c.labels, c.boxes, 4), c.drawn) << c.name;
}

// Twenty-eight decades across 400 pixels, and numbers of 10 digits on a short
// y axis: what is drawn keeps clear along each axis, and the ends all stay.
TEST(AxisLabelFitTest, CrowdedAxesKeepTheirEndsAndSomeReadableNumbers) {
    TGraphScale s;
    s.Linear = false;
    s.XMin = 1E-30L, s.XMax = 1E-3L, s.YMin = -39.991974973L, s.YMax = -0.0004334277L;
    // The x range spans 27 powers of ten over 400 pixels, so neighbouring decades are about 14.8
    // pixels apart.
    s.XScale = 27.0L / 400;
    const TAxesLayout axes = ComputeAxes(s, "FREQ", 10, 460, 160);
    std::vector<TLabelBox> boxes;
    // Seven pixels a character stand in for a measured text width, which keeps the result
    // independent of installed fonts. The boxes must follow the order of the labels, since both
    // are read by the same index below.
    for (const TAxisLabel& l : axes.Labels)
        boxes.push_back(LabelBox(l, 7 * static_cast<int>(l.Text.size()), 12, 3));
    const std::vector<bool> drawn = FitAxisLabels(axes.Labels, boxes, 4);
    std::size_t innerX = 0, innerY = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (!axes.Labels[i].Inner) {
            EXPECT_TRUE(drawn[i]) << axes.Labels[i].Text;
            continue;
        }
        if (!drawn[i])
            continue;
        (axes.Labels[i].Font == TLabelFont::Rotated ? innerY : innerX)++;
        // Each drawn inner label is held against all other drawn ones of its font, ends included.
        // Pairs of ends are never compared, because both stay even when they overlap.
        for (std::size_t j = 0; j < drawn.size(); ++j) {
            if (j == i || !drawn[j] || axes.Labels[j].Font != axes.Labels[i].Font)
                continue;
            const TLabelBox& a = boxes[i];
            const TLabelBox& b = boxes[j];
            // Two boxes collide only if they come closer than 4 pixels in x and in y at once;
            // being clear in one direction is enough.
            EXPECT_FALSE(a.Left < b.Right + 4 && b.Left < a.Right + 4 && a.Bottom < b.Top + 4 &&
                         b.Bottom < a.Top + 4)
                << axes.Labels[i].Text << " runs into " << axes.Labels[j].Text;
        }
    }
    // 13-character decades 91 pixels long, a decade every 15 pixels: one in
    // seven fits between the ends. The y axis has room for none of its three.
    EXPECT_GE(innerX, 2u);
    // A label of 91 pixels plus the gap needs 95: six decades give about 89, seven about 104. Five
    // inner labels would thus need 28 steps, one more than the axis has.
    EXPECT_LE(innerX, 4u);
    EXPECT_EQ(innerY, 0u);
}

} // namespace
} // namespace tervan
