/*
 * Checks how scroll position and zoom turn viewport pixels into design coordinates and back, and
 * how the editor window's commands change both. Logical y grows upwards and device y downwards,
 * and the logical origin lies 5000 units from the sheet's left and top edges. The plain functions
 * are tested first with tables of numbers. The window tests then send commands to a 400 by 300
 * viewport and read back zoom, range and position, where each command builds on the state left by
 * the one before.
 */
#include "EditorFixture.h"

#include "editor/ViewMapping.h"

#include <QScrollBar>

namespace tervan::test {
namespace {

TEST(ViewMapping, MappingAndToleranceByZoom) {
    struct Case {
        std::uint16_t zoom;
        std::int32_t xPos, yPos;
        QPoint device;
        TPoint logical;
        int tolerance;
    };
    // The scroll positions put the logical origin at the top-left corner.
    const Case cases[] = {
        {100, 5000, 5000, {10, 10}, {10, -10}, 2},
        {50, 2500, 2500, {10, 10}, {20, -20}, 4},
        {200, 10000, 10000, {10, 10}, {5, -5}, 1},
        {200, 10000, 10000, {11, 11}, {6, -6}, 1}, // 5.5 rounds away from zero
        {100, 0, 0, {0, 0}, {-5000, 5000}, 2},
        {3, 0, 0, {0, 0}, {-5000, 5000}, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom);
        // For x the rows follow (device + scroll) * 100 / zoom - 5000, and y has the opposite
        // sign. At zoom 50, (10 + 2500) * 2 - 5000 gives 20. The tolerances fit 200 / zoom
        // rounded, so zoom 3 gives 67.
        const TViewMapping m{c.xPos, c.yPos, c.zoom};
        EXPECT_EQ(m.ToLogical(c.device), c.logical);
        EXPECT_EQ(m.PickTolerance(), c.tolerance);
        // The logical point maps back next to the device point.
        const QPoint back = m.ToDevice(c.logical);
        // Integer division makes 100 / 200 zero, yet rounding still costs a pixel there: device 11
        // becomes logical 6, which maps back to 12. Hence the lower bound of 1.
        const int slack = std::max(1, 100 / c.zoom);
        EXPECT_LE(std::abs(back.x() - c.device.x()), slack);
        EXPECT_LE(std::abs(back.y() - c.device.y()), slack);
    }
    const TViewMapping m{5000, 5000, 100};
    // At this scroll position and zoom, device and logical values differ only in the sign of y, so
    // a TRect's upper edge has the larger y and the QRect's top the smaller.
    EXPECT_EQ(m.ToDevice(TRect{10, 20, 30, -40}), QRect(QPoint(10, -20), QPoint(30, 40)));
    EXPECT_EQ(m.ToLogical(QRect(QPoint(10, -20), QPoint(30, 40))), (TRect{10, 20, 30, -40}));
}

TEST(ViewMapping, ZoomSteps) {
    // The step depends on the current zoom: 5 below 100, 10 from 100, 20 from 200 and 50 from 300.
    // A zoom already at 2000 stays, while 1999 still takes its full step.
    const std::pair<std::uint16_t, std::uint16_t> in[] = {{95, 100},    {100, 110}, {190, 200},
                                                          {200, 220},   {300, 350}, {1999, 2049},
                                                          {2000, 2000}, {5, 10}};
    for (const auto& [from, to] : in)
        EXPECT_EQ(ZoomInStep(from), to) << from;
    // Going out, a boundary value uses the step of the band below it, so 100 goes to 95 and 200
    // could be reached again from 220. The zoom never reaches zero: 5 stays and 8 goes to 3.
    const std::pair<std::uint16_t, std::uint16_t> out[] = {
        {110, 100}, {100, 95}, {220, 200}, {350, 300}, {5, 5}, {8, 3}, {2000, 1950}};
    for (const auto& [from, to] : out)
        EXPECT_EQ(ZoomOutStep(from), to) << from;
    // From 100 the steps go up to 2000 and retrace each other.
    std::uint16_t z = 100;
    std::vector<std::uint16_t> up;
    while (z < 2000)
        up.push_back(z = ZoomInStep(z));
    EXPECT_EQ(up.back(), 2000);
    // z already holds 2000, so the walk back starts one entry before the end. The assignment
    // inside the check moves z along, and the last entry visited is 110, because 100 itself was
    // never stored.
    for (auto it = up.rbegin() + 1; it != up.rend(); ++it)
        EXPECT_EQ(z = ZoomOutStep(z), *it);
    EXPECT_EQ(ZoomOutStep(z), 100);
}

TEST(ViewMapping, ZoomAllFitsClampsAndCentres) {
    struct Case {
        TRect bounds;
        std::uint16_t zoom;
        TZoomAll result;
    };
    // The smaller of the two fitting ratios wins, within 5 to 2000. Bounds 200 wide and 100 high
    // allow 400 / 200 and 300 / 100, so the zoom is 200. The position is the scaled centre minus
    // half the viewport, 200 and 150. Bounds without height, as in the last row, keep the zoom
    // passed in.
    const Case cases[] = {
        {{}, 150, {150, (5000 * 150 / 100) - 200, (5000 * 150 / 100) - 150}}, // empty: origin
        {{-100, 50, 100, -50}, 100, {200, 10000 - 200, 10000 - 150}},
        {{0, 1, 1, 0}, 100, {2000, 100000 - 200, 100000 - 150}},          // one small object
        {{-5000, 5000, 5000, -5000}, 100, {5, 250 - 200, 250 - 150}},     // widely spread
        {{-30000, 30000, 30000, -30000}, 100, {5, 250 - 200, 250 - 150}}, // never 0
        {{10, 80, 90, 80}, 120, {120, (5050 * 120 / 100) - 200, (4920 * 120 / 100) - 150}},
    };
    for (const Case& c : cases) {
        const TZoomAll r = ComputeZoomAll(c.bounds, c.zoom, 400, 300);
        EXPECT_EQ(r.Zoom, c.result.Zoom);
        EXPECT_EQ(r.XPos, c.result.XPos);
        EXPECT_EQ(r.YPos, c.result.YPos);
    }
}

TEST_F(EditorTest, NewWindowShowsTheOriginAtTheTopLeftCorner) {
    TEditorWindow& w = Window(3);
    EXPECT_EQ(w.viewport()->size(), QSize(400, 300));
    EXPECT_EQ(w.Design().FileName, dir.Path() + "/Prog Dir/noname03.gef");
    EXPECT_EQ(w.windowTitle().toStdString(), w.Design().FileName + " - No Title");
    EXPECT_EQ(w.Zoom(), 100);
    EXPECT_EQ(w.XPos(), 5000);
    EXPECT_EQ(w.YPos(), 5000);
    // The range is the sheet's size in pixels at this zoom minus the visible part. A line step is
    // a quarter of the viewport, 100 across and 75 down.
    EXPECT_EQ(w.XRange(), 10000 - 400);
    EXPECT_EQ(w.YRange(), 10000 - 300);
    EXPECT_EQ(w.XPage(), 400);
    EXPECT_EQ(w.XLine(), 100);
    EXPECT_EQ(w.YLine(), 75);
    EXPECT_EQ(w.SetupMapping().ToLogical(QPoint(0, 0)), (TPoint{0, 0}));
    EXPECT_EQ(w.SetupMapping().ToLogical(QPoint(10, 10)), (TPoint{10, -10}));
    EXPECT_EQ(w.PickTolerance(), 2);
    EXPECT_EQ(w.StatusLine1(), "Window ready :");
    EXPECT_EQ(w.StatusLine2(), w.Design().FileName);
    EXPECT_EQ(w.Design().NameCounters, std::vector<int>(5, 1));
    EXPECT_TRUE(w.Analyses().AC.Enabled);
    EXPECT_EQ(NewDesignName("/a/B/", 10), "/a/B/noname10.gef");
}

TEST_F(EditorTest, CaptionWithATitle) {
    TEditorWindow& w = Window();
    w.Design().Title = "Amplifier";
    // The title is a plain field, so the caption follows it only after this call.
    w.UpdateCaption();
    EXPECT_EQ(w.windowTitle().toStdString(), w.Design().FileName + " - Amplifier");
    w.Design().Title = "";
    w.UpdateCaption();
    EXPECT_EQ(w.windowTitle().toStdString(), w.Design().FileName + " - No Title");
}

TEST_F(EditorTest, ZoomCommandsKeepThePixelPosition) {
    TEditorWindow& w = Window();
    w.Command(406);
    EXPECT_EQ(w.Zoom(), 200);
    EXPECT_EQ(w.XRange(), 20000 - 400);
    EXPECT_EQ(w.YRange(), 20000 - 300);
    // The position is kept in pixels, not in logical units. The origin sits at pixel 10000 at this
    // zoom, so the view no longer starts there.
    EXPECT_EQ(w.XPos(), 5000);
    EXPECT_EQ(w.YPos(), 5000);
    EXPECT_EQ(w.PickTolerance(), 1);
    w.Command(404);
    EXPECT_EQ(w.Zoom(), 50);
    EXPECT_EQ(w.XRange(), 5000 - 400); // the position is clamped into the range
    EXPECT_EQ(w.XPos(), 5000 - 400);
    EXPECT_EQ(w.PickTolerance(), 4);
    w.Command(401);
    EXPECT_EQ(w.Zoom(), 55);
    // Zoom is set back to 100 first, so the following step out ends at 95.
    w.Command(405);
    w.Command(402);
    EXPECT_EQ(w.Zoom(), 95);
}

TEST_F(EditorTest, ZoomAllOnEmptyAndSmallDesigns) {
    TEditorWindow& w = Window();
    w.Command(403);
    EXPECT_EQ(w.Zoom(), 100);
    // (200, 150) is the middle of the viewport, and an empty design is centred on the origin.
    EXPECT_EQ(w.SetupMapping().ToLogical(QPoint(200, 150)), (TPoint{0, 0}));

    TDesign& d = w.Design();
    // The two wires span 2 by 3 units, which would fit at a zoom far above the limit of 2000.
    AddWire(d, AddNode(d, {100, 100}), AddNode(d, {102, 100}));
    AddWire(d, AddNode(d, {100, 101}), AddNode(d, {100, 103}));
    w.Command(403);
    EXPECT_EQ(w.Zoom(), 2000);
}

TEST_F(EditorTest, AutoScrollWhileTheButtonIsHeldOutside) {
    TEditorWindow& w = Window();
    w.AutoScroll(QPoint(200, 150)); // inside: nothing
    EXPECT_EQ(w.XPos(), 5000);
    // The distance outside is the scroll amount, but at least one line step: 3 pixels become 100,
    // while 120 below the edge counts in full. Positions add up over the calls.
    w.AutoScroll(QPoint(-3, 150));
    EXPECT_EQ(w.XPos(), 5000 - w.XLine());
    w.AutoScroll(QPoint(200, 300 + 120));
    EXPECT_EQ(w.YPos(), 5000 + 120);
    w.AutoScroll(QPoint(-500, -500));
    EXPECT_EQ(w.XPos(), 5000 - w.XLine() - 500);
    EXPECT_EQ(w.YPos(), 5000 + 120 - 500);
}

} // namespace
} // namespace tervan::test
