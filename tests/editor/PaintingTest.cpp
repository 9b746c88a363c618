/*
 * Checks how the editor window paints in steps and how it loads a design from a stream. A paint
 * request handles 50 objects at once, PaintNextBatch takes the following ones and finally the
 * nodes, and PaintFlags and PaintIndex tell where the pass stands. The step tests run PaintAll on
 * the still empty design first, so that the state they read comes from their own request. The
 * colour tests read pixels from the backing image instead, and the load tests look at the status,
 * the view and the recorded message boxes.
 */
#include "EditorFixture.h"

#include "model/DesignFile.h"
#include "shell/gui/ChildWindow.h"

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <sstream>
#include <string>

namespace tervan::test {
namespace {

// 30 nodes in a row and 120 wires between neighbours.
void BuildLargeDesign(TDesign& d) {
    // The nodes stand at x 0 to 290. The 120 wires go round the 29 gaps between them, so wires 0
    // and 29 both join nodes 0 and 1. 120 is no multiple of the batch size, which leaves a short
    // last batch of 20.
    std::vector<TNode*> nodes;
    for (int i = 0; i < 30; ++i)
        nodes.push_back(TNode::Create(d, {static_cast<std::int16_t>(10 * i), -50}, 1));
    for (int i = 0; i < 120; ++i)
        TWire::Create(d, 1, 0, nodes[static_cast<std::size_t>(i % 29)],
                      nodes[static_cast<std::size_t>(i % 29 + 1)]);
}

TEST_F(EditorTest, PainterDrawsDrawPriorityObjectsPerTickAndTheNodesLast) {
    TEditorWindow& w = Window();
    PaintAll(w);
    BuildLargeDesign(w.Design());
    ASSERT_EQ(w.Design().Objects.size(), 120u);
    ASSERT_EQ(w.Design().Nodes.size(), 30u);

    w.StartIncrementalPaint(TRect{0, 0, 300, -200}); // the first batch at once
    // Bit 1 stays set for the whole pass. It is joined by 8 while objects are being drawn and by
    // 16 once just the nodes are left.
    EXPECT_EQ(w.PaintFlags(), 1 + 8);
    EXPECT_EQ(w.PaintIndex(), 50);
    w.PaintNextBatch();
    EXPECT_EQ(w.PaintFlags(), 1 + 8);
    EXPECT_EQ(w.PaintIndex(), 100);
    w.PaintNextBatch(); // the last 20 objects
    EXPECT_EQ(w.PaintFlags(), 1 + 16);
    // The index goes back to 0 for the nodes, which are a list of their own.
    EXPECT_EQ(w.PaintIndex(), 0);
    w.PaintNextBatch(); // the 30 nodes
    EXPECT_EQ(w.PaintFlags(), 0);
}

TEST_F(EditorTest, DebugTimesMarkOnlyTheFirstCompletePaintOnceItIsCopied) {
    qputenv("TERVAN_DEBUG_TIMES", "1");
    TEditorWindow& w = Window();
    PaintAll(w);
    BuildLargeDesign(w.Design());
    // Standard error is captured in two spans. The first ends after the last batch and must stay
    // empty; the second starts before events are processed, which is when the finished image
    // reaches the screen.
    testing::internal::CaptureStderr();
    w.StartIncrementalPaint(TRect{0, 0, 300, -200});
    w.PaintNextBatch();
    // The restart drops the progress of the first two batches. From here the counts are 50, 100
    // and 120 objects, so two more batches lead to the node step and a third completes the paint.
    w.StartIncrementalPaint(TRect{0, 0, 300, -200}); // restarted: not complete yet
    w.PaintNextBatch();
    w.PaintNextBatch();
    const bool beforeNodes = w.PaintFlags() == 1 + 16;
    w.PaintNextBatch(); // the nodes: complete, but not yet on the screen
    const std::string beforeCopy = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    QApplication::processEvents();
    w.InvalidateAll(true); // a second paint is not marked
    PaintAll(w);
    QApplication::processEvents();
    const std::string after = testing::internal::GetCapturedStderr();
    // The results are checked below this line, after the capture has ended and the variable is
    // gone, so a failed assertion that leaves the test early cannot carry either into the next
    // one.
    qunsetenv("TERVAN_DEBUG_TIMES");

    EXPECT_TRUE(beforeNodes);
    EXPECT_EQ(beforeCopy, "");
    const std::string mark = "tervan: time editor-painted ";
    ASSERT_TRUE(after.starts_with(mark)) << after;
    EXPECT_GT(std::strtod(after.c_str() + mark.size(), nullptr), 0);
    // The search starts at 1 to pass over the mark at the very beginning; a hit would be a second
    // mark.
    EXPECT_EQ(after.find(mark, 1), std::string::npos);
}

TEST_F(EditorTest, RequestWhilePaintingMergesAndRestarts) {
    TEditorWindow& w = Window();
    PaintAll(w);
    BuildLargeDesign(w.Design());
    w.StartIncrementalPaint(TRect{0, 0, 100, -100});
    w.PaintNextBatch();
    // The pass is under way with 20 objects to go, so the next request arrives in the middle of
    // it.
    EXPECT_EQ(w.PaintIndex(), 100);
    // The union of the two, clipped to the client area (400 × 300 at 100 %:
    // logical x 0 ... 399, y 0 ... -299).
    w.StartIncrementalPaint(TRect{200, -50, 1000, -1000});
    // A single rectangle is kept, so the strip between x 100 and 200, which neither request asked
    // for, is painted too.
    EXPECT_EQ(w.PaintRect(), (TRect{0, 0, 399, -299}));
    EXPECT_EQ(w.PaintIndex(), 50); // restarted, first batch done
    EXPECT_EQ(w.PaintFlags(), 1 + 8);
}

TEST_F(EditorTest, BusyHoldsPaintingBack) {
    TEditorWindow& w = Window();
    PaintAll(w);
    BuildLargeDesign(w.Design());
    w.SetMode(emBusy);
    w.StartIncrementalPaint(TRect{0, 0, 100, -100});
    // The request is held back but not lost: after the mode returns to ready, ProcessPendingPaint
    // starts it and does the first batch at once.
    EXPECT_EQ(w.PaintFlags(), 0);
    w.SetMode(emReady);
    w.ProcessPendingPaint();
    EXPECT_EQ(w.PaintFlags(), 1 + 8);
    EXPECT_EQ(w.PaintIndex(), 50);
}

TEST_F(EditorTest, EmptyDesignStartsNoPainter) {
    TEditorWindow& w = Window();
    PaintAll(w);
    w.StartIncrementalPaint(TRect{0, 0, 100, -100});
    // With nothing to draw not even bit 1 is set, so no later batch is waited for.
    EXPECT_EQ(w.PaintFlags(), 0);
}

// Takes device pixels, with y growing downwards. In the unscrolled window at 100 % the logical
// point (70, -20) is pixel (70, 20).
QColor Pixel(const TEditorWindow& w, int x, int y) {
    return w.BackingImage().pixelColor(x, y);
}

TEST_F(EditorTest, PaintingShowsObjectsInTheirStateColours) {
    TEditorWindow& w = Window();
    TDesign& d = w.Design();
    // A normal wire along y = -20 from x 20 to 120, a selected one along
    // x = 200, and a resistor standing at (300, -100).
    TNode* a = AddNode(d, {20, -20});
    TNode* b = AddNode(d, {120, -20});
    AddWire(d, a, b);
    TWire* selected = AddWire(d, AddNode(d, {200, -20}), AddNode(d, {200, -120}));
    selected->State = osSelected;
    TComponent* r = TComponent::Place(d, kResistor, {300, -100}, 1);
    ASSERT_NE(r, nullptr);
    r->State = osNormal;
    // Two more wires on node b make it a junction: it shows a dot.
    AddWire(d, b, AddNode(d, {120, -80}));
    AddWire(d, b, AddNode(d, {160, -20}));
    w.InvalidateAll(true);
    PaintAll(w);

    EXPECT_EQ(Pixel(w, 70, 20), QColor(Qt::black));
    // Two rows below the wire the paper shows again, so the line is a thin one.
    EXPECT_EQ(Pixel(w, 70, 22), QColor(Qt::white));
    EXPECT_EQ(Pixel(w, 200, 70), QColor(Qt::red));
    EXPECT_EQ(Pixel(w, 300, 100 - 15), QColor(Qt::black)); // the resistor's lead
    // One pixel diagonally off node b. The wires run along row 20 and column 120 and do not reach
    // it, so the black must come from the dot.
    EXPECT_EQ(Pixel(w, 121, 21), QColor(Qt::black));       // the junction dot
    EXPECT_EQ(Pixel(w, 21, 21), QColor(Qt::white));        // no dot on a wire end
    EXPECT_EQ(Pixel(w, 380, 280), QColor(Qt::white));

    // Zoomed to 200 % the same wire is twice as far from the corner.
    w.Command(406);
    // Puts the logical origin back into the window's corner, as the pixels below are counted from
    // there whatever the zoom did to the scroll position.
    w.ScrollTo(10000, 10000);
    PaintAll(w);
    // At 200 % the pixel (140, 40) is the logical point (70, -20) on the wire, while (70, 20) is
    // now (35, -10), above it.
    EXPECT_EQ(Pixel(w, 140, 40), QColor(Qt::black));
    EXPECT_EQ(Pixel(w, 70, 20), QColor(Qt::white));
}

TEST_F(EditorTest, RubberBandDrawsAndErases) {
    TEditorWindow& w = Window();
    PaintAll(w);
    // The band runs from the anchor to the corner passed in, here pixels 10 to 60 across and 10 to
    // 40 down. The samples are its top edge, its left edge and its inside, which must stay
    // unfilled.
    w.EditState().Anchor = {10, -10};
    w.DrawBand({60, -40});
    EXPECT_EQ(Pixel(w, 30, 10), QColor(128, 0, 0));
    EXPECT_EQ(Pixel(w, 10, 25), QColor(128, 0, 0));
    EXPECT_EQ(Pixel(w, 30, 25), QColor(Qt::white));
    // Erasing gets the same corner as drawing, so that it covers the same outline.
    w.EraseBand({60, -40});
    EXPECT_EQ(Pixel(w, 30, 10), QColor(Qt::white));
    EXPECT_EQ(Pixel(w, 10, 25), QColor(Qt::white));
}

TEST_F(EditorTest, OpenReadsTheDesignFromAStream) {
    std::string bytes;
    {
        TDesign design;
        // The leading 0 is the zoom; 1234 and 4321 are the scroll position that the window must
        // show again.
        TDesignView view{0, 1234, 9600, 4321, 9700};
        TNode* a = TNode::Create(design, {0, 0}, 1);
        TNode* b = TNode::Create(design, {50, 0}, 1);
        TWire::Create(design, 1, 0, a, b)->State = osNormal;
        design.Title = "Stream";
        ASSERT_EQ(EncodeDesign(design, view, TAnalysisSettings{}, bytes), dfOk);
    }
    std::istringstream stream(bytes);
    TEditorWindow w(nullptr, stream, "/some/Dir/amp.gef");
    ASSERT_EQ(w.LoadStatus(), 0);
    EXPECT_TRUE(boxes.boxes.empty());
    // Wires count as objects while their end nodes are kept in Nodes, so one wire with two nodes
    // gives 1.
    EXPECT_EQ(w.Design().Objects.size(), 1u);
    EXPECT_EQ(w.Design().FileName, "/some/Dir/amp.gef");
    EXPECT_EQ(w.Zoom(), 100); // a zoom of 0 in the file becomes 100
    Show(w);
    // The scroll position is read after the window is shown, whereas the zoom is already there
    // after loading.
    EXPECT_EQ(w.XPos(), 1234);
    EXPECT_EQ(w.YPos(), 4321);
    EXPECT_EQ(w.windowTitle(), "/some/Dir/amp.gef - Stream");
}

TEST_F(EditorTest, OpenReportsAFileOfAnotherKind) {
    // The length is given because the bytes hold a zero: built from the plain literal, the string
    // would end after its first byte.
    std::istringstream stream(std::string("\x05\x00hello", 7));
    TEditorWindow w(nullptr, stream, "x.gef");
    EXPECT_EQ(w.LoadStatus(), dfNotADesignFile);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "File open error");
    EXPECT_EQ(boxes.boxes[0].text, "This is not a Tervan grafic editor file.");
}

} // namespace
} // namespace tervan::test
