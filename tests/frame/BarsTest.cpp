/*
 * Checks that the two bars redraw just the area a change affects and still end up looking as if
 * painted whole. The main tests render a bar, change one thing, paint only the reported area over
 * the old picture and compare that with a complete render, pixel by pixel. RedrawCount tells
 * whether a call caused a redraw, and LastRedraw which area it covered. The remaining tests pin
 * down field texts, shortening to the width, hints under the mouse and the colours of the edges.
 */
#include "shell/gui/BarPainting.h"
#include "shell/gui/HintBar.h"
#include "shell/gui/HintTable.h"
#include "shell/gui/TopBar.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tervan {
namespace {

QImage Render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_RGB32);
    // A new QImage has undefined contents. A fixed fill makes two renders comparable even where a
    // widget paints nothing.
    image.fill(Qt::blue);
    widget.render(&image);
    return image;
}

// What the screen shows after a partial redraw: the old picture with the
// redrawn area painted over it.
QImage RedrawOver(const QImage& before, QWidget& widget, const QRect& area) {
    // The copy shares its pixels with the original until the first drawing detaches it, so the
    // caller's picture stays as it was.
    QImage image = before;
    // QWidget::render places the top-left corner of the source region at the given offset. Passing
    // the area's own corner puts it back where it belongs instead of at the image's origin.
    widget.render(&image, area.topLeft(), QRegion(area));
    return image;
}

// The first function brings the bar into the starting state, and the second makes the single
// update under test.
struct RedrawCase {
    const char* name;
    std::function<void(TTopBar&)> before;
    std::function<void(TTopBar&)> change;
};

TEST(TopBar, OneFieldUpdateGivesThePixelsOfAFullPaint) {
    const RedrawCase cases[] = {
        {"position grows", [](TTopBar& b) { b.SetPosition(0, 0); },
         [](TTopBar& b) { b.SetPosition(-12345, 23456); }},
        {"position shrinks", [](TTopBar& b) { b.SetPosition(-12345, 23456); },
         [](TTopBar& b) { b.SetPosition(1, 2); }},
        {"zoom", [](TTopBar& b) { b.SetZoom(100); }, [](TTopBar& b) { b.SetZoom(2000); }},
        {"zoom shrinks", [](TTopBar& b) { b.SetZoom(2000); }, [](TTopBar& b) { b.SetZoom(5); }},
        {"count", [](TTopBar& b) { b.SetObjectCount(7); },
         [](TTopBar& b) { b.SetObjectCount(65535); }},
        {"count shrinks", [](TTopBar& b) { b.SetObjectCount(65535); },
         [](TTopBar& b) { b.SetObjectCount(0); }},
        {"wider message", [](TTopBar& b) { b.SetMessage("Window ready :", "a.gef"); },
         [](TTopBar& b) {
             b.SetMessage("Selecting multiple objects / About to move",
                          "/home/user/designs/amp.gef");
         }},
        {"narrower message",
         [](TTopBar& b) {
             b.SetMessage("Selecting multiple objects / About to move",
                          "/home/user/designs/amp.gef");
         },
         [](TTopBar& b) { b.SetMessage("Moving 3 objects.", ""); }},
    };
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTopBar bar;
        bar.resize(640, TTopBar::BarHeight);
        // Common values come first, so a case changes one field among others that are filled, and
        // a redraw that damages a neighbour shows up.
        bar.SetZoom(100);
        bar.SetObjectCount(12);
        bar.SetPosition(-40, 300);
        c.before(bar);
        const QImage before = Render(bar);
        // The count is taken after the starting state is set, so its redraws are left out and the
        // change has to add exactly one.
        const int redraws = bar.RedrawCount();
        c.change(bar);
        EXPECT_EQ(bar.RedrawCount(), redraws + 1);
        const QImage full = Render(bar);
        // Without a visible difference the next comparison would hold even for an empty redraw
        // area.
        EXPECT_NE(full, before);
        // The shrinking cases matter most here: an area measured for the new, shorter text alone
        // would leave the ends of the old one standing.
        EXPECT_EQ(RedrawOver(before, bar, bar.LastRedraw()), full);
    }
}

TEST(TopBar, TextsOfTheFields) {
    TTopBar bar;
    bar.resize(500, TTopBar::BarHeight);
    EXPECT_EQ(bar.Line1(), "Tervan 1.0");
    EXPECT_EQ(bar.ObjectCountText(), "0 Objects");
    bar.SetPosition(-12, 345);
    EXPECT_EQ(bar.PositionText(), "(-12,345)");
    bar.SetZoom(100);
    EXPECT_EQ(bar.ZoomText(), "Zoom : 100%");
    // The zoom text ends one pixel before the right edge.
    EXPECT_EQ(bar.ZoomCell().right(), 500 - 2);

    bar.SetMessage("one", "two");
    EXPECT_EQ(bar.Line1(), "one");
    EXPECT_EQ(bar.Line2(), "two");
    // One missing line brings back both default lines, and the text given for the other is
    // dropped.
    bar.SetMessage("only one", std::nullopt);
    EXPECT_EQ(bar.Line1(), TTopBar::DefaultLine1);
    EXPECT_EQ(bar.Line2(), TTopBar::DefaultLine2);
}

TEST(TopBar, WiderLinesRedrawTheOldAreaAndTheNewOne) {
    TTopBar bar;
    bar.resize(600, TTopBar::BarHeight);
    bar.SetMessage("a", "b");
    // The cell depends on the current text, so it is copied before the longer message replaces it.
    const QRect oldCell = bar.MessageCell();
    bar.SetMessage("a much longer first line", "and a second one");
    EXPECT_TRUE(bar.LastRedraw().contains(oldCell));
    EXPECT_TRUE(bar.LastRedraw().contains(bar.MessageCell()));
}

TEST(HintBar, SetHintRedrawsOnlyOnChange) {
    THintBar bar;
    bar.resize(500, THintBar::BarHeight);
    EXPECT_EQ(bar.HintNumber(), 1);
    // Later counts are compared with this one, so redraws from construction and resizing do not
    // matter.
    const int start = bar.RedrawCount();
    bar.SetHint(1);
    EXPECT_EQ(bar.RedrawCount(), start);
    bar.SetHint(7);
    EXPECT_EQ(bar.RedrawCount(), start + 1);
    EXPECT_EQ(bar.Text().toStdString(), HintText(7));
    // A free text sets the hint number to 0 and redraws even when the text repeats, which accounts
    // for two of the three redraws counted below. As the number is then 0, SetHint(7) counts as a
    // change again.
    bar.SetText("Reading file");
    EXPECT_EQ(bar.HintNumber(), 0);
    bar.SetText("Reading file");
    EXPECT_EQ(bar.RedrawCount(), start + 3);
    bar.SetHint(7);
    EXPECT_EQ(bar.RedrawCount(), start + 4);
    EXPECT_EQ(bar.LastRedraw(), bar.TextBox());
    // No text means a return to hint 1, the one the bar starts with.
    bar.SetText(std::nullopt);
    EXPECT_EQ(bar.Text().toStdString(), HintText(1));
}

TEST(HintBar, LongTextLosesCharactersAtItsEndOnly) {
    THintBar bar;
    bar.resize(300, THintBar::BarHeight);
    const QString text = QString::fromStdString(HintText(24));
    bar.SetText(text.toStdString());
    const QString shown = bar.ShownText();
    ASSERT_LT(shown.size(), text.size());
    EXPECT_TRUE(text.startsWith(shown));
    EXPECT_FALSE(shown.endsWith("..."));
    const QFontMetrics metrics(BarFont(15));
    // The bar keeps 84 pixels of its width from the text, leaving 216 here. The shown part must be
    // narrower than that, and one more character must reach the limit, so no more is cut than
    // needed.
    EXPECT_LT(metrics.horizontalAdvance(shown), 300 - 84);
    EXPECT_GE(metrics.horizontalAdvance(text.left(shown.size() + 1)), 300 - 84);

    // With a width of 80 nothing is left after those 84 pixels, and the text has to become empty
    // rather than be measured against a negative width.
    bar.resize(80, THintBar::BarHeight);
    EXPECT_EQ(bar.ShownText(), "");
}

TEST(HintBar, BoxUpdatesGiveThePixelsOfAFullPaint) {
    // Each change touches a different part of the bar, or the same text box by another route, and
    // gets a new bar of its own.
    const std::function<void(THintBar&)> changes[] = {
        [](THintBar& b) { b.SetText("Building new file ..."); },
        [](THintBar& b) { b.SetHint(24); },
        [](THintBar& b) { b.ShowModified(true); },
        [](THintBar& b) { b.ShowPainting(true); },
    };
    for (const auto& change : changes) {
        THintBar bar;
        bar.resize(400, THintBar::BarHeight);
        bar.SetText("Some text that is there first");
        const QImage before = Render(bar);
        change(bar);
        const QImage full = Render(bar);
        EXPECT_NE(full, before);
        EXPECT_EQ(RedrawOver(before, bar, bar.LastRedraw()), full);
    }
}

TEST(HintBar, ModifiedAndPaintingIndicators) {
    THintBar bar;
    bar.resize(400, THintBar::BarHeight);
    const int start = bar.RedrawCount();
    // Both indicators start switched off, so switching them off again must not redraw.
    bar.ShowModified(false);
    bar.ShowPainting(false);
    EXPECT_EQ(bar.RedrawCount(), start);
    bar.ShowPainting(true);
    EXPECT_TRUE(bar.Painting());
    EXPECT_EQ(bar.LastRedraw(), QRect(64, 4, 16, 15));
    bar.ShowModified(true);
    // The box covers columns 3 to 60, since 3 + 58 - 1 is 60.
    EXPECT_EQ(bar.LastRedraw(), QRect(3, 4, 58, THintBar::BarHeight - 7));
    bar.ShowPainting(false);
    EXPECT_FALSE(bar.Painting());

    // The picture is drawn at (64, 4); the box around it is light gray.
    bar.ShowPainting(true);
    const QImage image = Render(bar);
    int coloured = 0;
    // The loops cover the same 16 by 15 pixels as the redraw area above. Of these 240, more than
    // 20 must differ from the background, which proves a picture is there without fixing its exact
    // shape.
    for (int y = 4; y < 19; ++y)
        for (int x = 64; x < 80; ++x)
            coloured += image.pixelColor(x, y) != LightGray;
    EXPECT_GT(coloured, 20);
    EXPECT_EQ(image.pixelColor(81, 10), LightGray);
}

TEST(HintBar, MouseOverTheModifiedBoxAndTheText) {
    THintBar bar;
    // sendEvent delivers at once, so neither a real cursor nor an event loop is needed. Column 60
    // is the last one inside the modified box and 61 the first beyond it.
    bar.resize(400, THintBar::BarHeight);
    QMouseEvent at60(QEvent::MouseMove, QPointF(60, 10), QPointF(60, 10), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &at60);
    EXPECT_EQ(bar.HintNumber(), ModifiedBoxHint);
    QMouseEvent at61(QEvent::MouseMove, QPointF(61, 10), QPointF(61, 10), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &at61);
    EXPECT_EQ(bar.HintNumber(), HintBarHint);
}

TEST(Bars, FullPaintFollowsTheDrawing) {
    THintBar hints;
    hints.resize(300, THintBar::BarHeight);
    const QImage h = Render(hints);
    EXPECT_EQ(h.pixelColor(10, 0), QColor(Qt::black));       // black line along y = 0
    EXPECT_EQ(h.pixelColor(10, 3), QColor(128, 128, 128));   // sunken left box, top
    EXPECT_EQ(h.pixelColor(60, 10), QColor(Qt::white));      // and its right side
    EXPECT_EQ(h.pixelColor(299, 10), QColor(128, 128, 128)); // x = width - 1

    // The top bar has a light upper edge, a gray row at 27 with a black one beneath it, and a gray
    // last column.
    TTopBar top;
    top.resize(300, TTopBar::BarHeight);
    const QImage t = Render(top);
    EXPECT_EQ(t.pixelColor(10, 0), QColor(Qt::white));
    EXPECT_EQ(t.pixelColor(10, 27), QColor(112, 112, 112));
    EXPECT_EQ(t.pixelColor(10, 28), QColor(Qt::black));
    EXPECT_EQ(t.pixelColor(299, 5), QColor(112, 112, 112));
}

} // namespace
} // namespace tervan
