/*
 * Checks the analysis settings of a new design, the rule that one analysis at most stays enabled,
 * and the pixel arithmetic of the progress bar. Records are edited as copies and handed to
 * ApplyAnalysis, which stores them and switches the others off if the new one is enabled.
 */
#include "model/AnalysisSettings.h"
#include "simulation/Progress.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

TEST(AnalysisSettingsTest, DefaultsOfANewDesign) {
    const TAnalysisSettings s;
    EXPECT_TRUE(s.AC.Enabled);
    EXPECT_EQ(s.AC.SweepType, 3);
    EXPECT_EQ(s.AC.Points, "100");
    EXPECT_EQ(s.AC.StartFrequency, "1");
    EXPECT_EQ(s.AC.StopFrequency, "1000");
    EXPECT_FALSE(s.DC.Enabled);
    EXPECT_EQ(s.DC.Step, "1");
    EXPECT_EQ(s.DC.StartVoltage, "0");
    EXPECT_EQ(s.DC.StopVoltage, "10");
    EXPECT_EQ(s.DC.Source, nullptr);
    EXPECT_FALSE(s.Tran.Enabled);
    EXPECT_EQ(s.Tran.PrintStep, "10");
    EXPECT_EQ(s.Tran.StopTime, "1000");
    EXPECT_EQ(s.Tran.NoPrintTime, "");
    EXPECT_EQ(s.Tran.StepCeiling, "");
}

TEST(AnalysisSettingsTest, ApplyKeepsOneEnabled) {
    TAnalysisSettings s;
    TDCAnalysis dc = s.DC;
    dc.Enabled = true;
    dc.Step = "0.5";
    ApplyAnalysis(s, dc);
    EXPECT_TRUE(s.DC.Enabled);
    EXPECT_EQ(s.DC.Step, "0.5");
    EXPECT_FALSE(s.AC.Enabled);
    EXPECT_FALSE(s.Tran.Enabled);

    // A disabled result with any texts is taken as it is.
    TACAnalysis ac = s.AC;
    // The copy has Enabled false, since applying DC switched AC off; storing it therefore leaves
    // DC enabled.
    ac.Points = "not a number";
    ApplyAnalysis(s, ac);
    EXPECT_EQ(s.AC.Points, "not a number");
    EXPECT_TRUE(s.DC.Enabled);

    TTranAnalysis tran = s.Tran;
    tran.Enabled = true;
    ApplyAnalysis(s, tran);
    EXPECT_TRUE(s.Tran.Enabled);
    EXPECT_FALSE(s.DC.Enabled);

    // Re-applying an enabled record that already was enabled touches nothing else.
    s.AC.Enabled = false;
    ApplyAnalysis(s, tran);
    EXPECT_TRUE(s.Tran.Enabled);

    TAnalysisSettings two;
    // AC is enabled by default, so two records are on now; AC comes first and wins.
    two.Tran.Enabled = true;
    KeepOneEnabled(two);
    EXPECT_TRUE(two.AC.Enabled);
    EXPECT_FALSE(two.Tran.Enabled);
}

TEST(ProgressBarTest, GrowsFromTheLeftInWholePixels) {
    TProgressBar bar(3);
    bar.SetBarWidth(100);
    TProgressBar::Strip strip;
    // Positions are rounded to the nearest pixel: 1/3 of 100 gives 33, 2/3 gives 67. Each strip
    // starts where the last ended.
    ASSERT_TRUE(bar.Advance(1, strip));
    EXPECT_EQ(strip.From, 0);
    EXPECT_EQ(strip.To, 33);
    ASSERT_TRUE(bar.Advance(2, strip));
    EXPECT_EQ(strip.From, 33);
    EXPECT_EQ(strip.To, 67);
    EXPECT_FALSE(bar.Advance(2, strip)); // same pixel: nothing drawn
    ASSERT_TRUE(bar.Advance(3, strip));
    EXPECT_EQ(strip.To, 100);
    EXPECT_EQ(bar.BarPosition(), 100);

    TProgressBar many(1000);
    many.SetBarWidth(10);
    // 1/1000 of 10 pixels rounds to 0, so there is nothing to draw.
    EXPECT_FALSE(many.Advance(1, strip));

    TProgressBar empty(0);
    empty.SetBarWidth(50);
    // A total of zero counts as finished: the strip reaches the full 50 pixels.
    ASSERT_TRUE(empty.Advance(0, strip));
    EXPECT_EQ(strip.To, 50);
}

} // namespace
} // namespace tervan
