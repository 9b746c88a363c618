/*
 * Drives graph windows inside a real frame, from opening an output file to the popup, scale,
 * duplicate and copy commands. The fixture's Open() writes a table to the temporary directory and
 * returns its window; commands then go through the frame to the active window. Changes to
 * visibility or scale reach the picture with RenderIfNeeded(), so the tests call it before they
 * read pixels or the scale. Message boxes and beeps are recorded by the fixture instead of being
 * shown, and their counts add up within a test unless cleared.
 */
#include "GraphFixture.h"

#include "postprocessor/GraphPalette.h"
#include "postprocessor/NumberFormat.h"
#include "postprocessor/gui/GraphInfoDialog.h"
#include "resources/CommandIds.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/LogoClient.h"
#include "shell/gui/MenuResources.h"
#include "shell/gui/TopBar.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontMetrics>
#include <QTest>

namespace tervan::test {
namespace {

// V(2) rises from 0 to 4, V(3) falls from 5 to 3 and V(4) stays at 1, so hiding a graph changes
// the range of the y axis in a predictable way.
const std::string kThree = OutputText(
    "  TIME   V(2)   V(3)   V(4)", "0.0  0.0  5.0  1.0\n1.0  1.0  4.0  1.0\n2.0  4.0  3.0  1.0\n");

// Graphs count from 1, in the palette as in the titles, where index 0 is the x column.
QColor Colour(std::size_t k) {
    const TRgb c = GraphColour(k);
    return QColor(c.R, c.G, c.B);
}

// Counts exact matches only; a pixel blended with its neighbours at an edge does not count.
int CountColour(const QImage& image, const QColor& colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

// The file goes through the frame's general open command here, not through Open(). Its extension
// is in lower case while the fixture sets OutputExt to "OUT", so the case of the letters must not
// matter.
TEST_F(GraphTest, AnOutputFileOpensAsAGraphWindowWithItsPopup) {
    Frame().OpenFileByName(dir.Write("run.out", kThree));
    QMdiSubWindow* sub = Frame().ActiveSubWindow();
    ASSERT_NE(sub, nullptr);
    auto* window = qobject_cast<TGraphWindow*>(sub->widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Data().GraphCount, 3);
    EXPECT_EQ(window->Data().Titles, (std::vector<std::string>{"TIME", "V(2)", "V(3)", "V(4)"}));
    EXPECT_EQ(Frame().SelectedMenu(), mkGraph);
    EXPECT_EQ(Frame().TopBar()->Line1(), "Graphic Postprocessor");
    EXPECT_EQ(Frame().TopBar()->Line2().toStdString(), window->Title());
    EXPECT_EQ(Frame().TopBar()->ObjectCount(), 3);
    EXPECT_EQ(Frame().TopBar()->Zoom(), 100);

    TGraphInfoDialog* popup = window->InfoPopup();
    ASSERT_NE(popup, nullptr);
    const TPopupMetrics& m = popup->Metrics();
    EXPECT_EQ(popup->width(), m.X(59));
    EXPECT_EQ(popup->height(), m.Height(3));
    // QRect::topRight() is the last pixel inside, so the popup sits flush in the window's upper
    // right corner.
    EXPECT_EQ(popup->geometry().topRight(), QPoint(window->width() - 1, 0));
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Check boxes have the ids 201, 202 and so on, and the colour swatches 301, 302 and so on,
        // both by graph number.
        auto* box = FindControl<QCheckBox>(popup, 200 + k);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isChecked());
        EXPECT_EQ(box->text().toStdString(), window->Data().Titles[k]);
        EXPECT_EQ(box->y(), m.ItemTop(k));
        QWidget* swatch = FindControl(popup, 300 + k);
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(swatch->grab().toImage().pixelColor(2, 2), Colour(k));
    }
}

TEST_F(GraphTest, APopupTitleTooLongForItsBoxEndsInAnEllipsisAndShowsWholeAsTooltip) {
    // The title has no blanks, since blanks separate the titles of the table.
    const std::string longTitle = "V(output_of_the_second_amplifier_stage)";
    TGraphWindow* window =
        Open(OutputText("  TIME  V(2)  " + longTitle, "0.0  1.0  2.0\n1.0  2.0  3.0\n"));
    auto* shortBox = FindControl<QCheckBox>(window->InfoPopup(), 201);
    auto* longBox = FindControl<QCheckBox>(window->InfoPopup(), 202);
    ASSERT_NE(shortBox, nullptr);
    ASSERT_NE(longBox, nullptr);
    EXPECT_EQ(shortBox->text(), "V(2)");
    EXPECT_TRUE(shortBox->toolTip().isEmpty());
    const QString shown = longBox->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("V(output")) << shown.toStdString();
    // The box has to hold its check mark beside the text, so the shortened title must be narrower
    // than the box.
    EXPECT_LT(QFontMetrics(longBox->font()).horizontalAdvance(shown), longBox->width());
    EXPECT_EQ(longBox->toolTip().toStdString(), longTitle);
}

TEST_F(GraphTest, AnUnreadableTableGivesAnEmptyWindowWithoutPopup) {
    TGraphWindow* window = Open("no table here\n");
    EXPECT_TRUE(window->Data().Rows.empty());
    EXPECT_EQ(window->InfoPopup(), nullptr);
    window->RenderIfNeeded();
    // Every pixel is white: without rows not even the axes are drawn.
    EXPECT_EQ(CountColour(window->Picture(), Qt::white),
              window->Picture().width() * window->Picture().height());
}

TEST_F(GraphTest, ThePictureHasTheAxesAndOneCurvePerVisibleGraph) {
    TGraphWindow* window = Open(kThree);
    window->RenderIfNeeded();
    // This reference is read only until the next drawing; the later checks ask for Picture()
    // again.
    const QImage& image = window->Picture();
    // The axes: x = 30 from the top margin down, y = h - 30 across.
    EXPECT_EQ(image.pixelColor(30, 100), Qt::black);
    // Open() gives the client area 460 × 260 pixels, so the x axis lies at y 230.
    EXPECT_EQ(image.pixelColor(200, 260 - 30), Qt::black);
    for (std::size_t k = 1; k <= 3; ++k)
        EXPECT_GT(CountColour(image, Colour(k)), 50) << k;

    auto* box = FindControl<QCheckBox>(window->InfoPopup(), 202);
    // A check box reacts to clicks on its mark and text, not on the empty space after them. The
    // middle of the widget may lie beyond a short title, so the click goes to the left end.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    EXPECT_FALSE(window->Data().IsVisible(2));
    window->RenderIfNeeded();
    EXPECT_EQ(CountColour(window->Picture(), Colour(2)), 0);
    // The y axis spans the visible graphs: 1 and 3, then 3 alone (all 1).
    EXPECT_EQ(window->Scale().YMin, 0);
    // Graph 1 runs from 0 to 4 and graph 3 stays at 1 within that. The 5 of the hidden graph 2 no
    // longer counts.
    EXPECT_EQ(window->Scale().YMax, 4);
    window->SetGraphVisible(1, false);
    window->RenderIfNeeded();
    EXPECT_EQ(window->Scale().YMin, 0);
    // A flat curve has no height of its own to scale by; at the value 1 its axis runs from 0 to 2.
    EXPECT_EQ(window->Scale().YMax, 2);
    window->SetGraphVisible(1, true);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    window->RenderIfNeeded();
    EXPECT_GT(CountColour(window->Picture(), Colour(2)), 50);
}

TEST_F(GraphTest, ScaleCommandsSwitchTheAxisAndTheMenuChecks) {
    // The first x is 0, which a linear axis can show and a logarithmic one cannot.
    TGraphWindow* window = Open(OutputText("  FREQ  V(2)", "0.0  1.0\n1E-3  2.0\n"));
    QMenu* scale = Frame().Menu(mkGraph).Popup(2);
    EXPECT_TRUE(scale->actions()[0]->isChecked());
    Frame().Command(cmScaleLogarithmic);
    EXPECT_FALSE(window->Linear());
    EXPECT_FALSE(scale->actions()[0]->isChecked());
    EXPECT_TRUE(scale->actions()[1]->isChecked());
    window->RenderIfNeeded();
    // x = 0 cannot be drawn: the message and a beep at every drawing.
    EXPECT_EQ(Frame().TopBar()->Line1(), "Unable to draw the complete graph :");
    EXPECT_EQ(Frame().TopBar()->Line2(),
              " some or all of the x coordinates are smaller than or equal to zero.");
    EXPECT_EQ(beeps.count, 1);
    // The zero is replaced by a tiny positive bound. The expected value comes from FloorPow10()
    // too, so that the long doubles can be compared for equality.
    EXPECT_EQ(window->Scale().XMin, FloorPow10(1E-30L));
    // Graph 1 is visible already. These calls change nothing in the data but lead to one more
    // drawing, and with it to the second beep.
    window->update();
    window->SetGraphVisible(1, true);
    window->RenderIfNeeded();
    EXPECT_EQ(beeps.count, 2);
    Frame().Command(cmScaleLinear);
    EXPECT_TRUE(window->Linear());
    EXPECT_TRUE(scale->actions()[0]->isChecked());
    EXPECT_FALSE(scale->actions()[1]->isChecked());
    Frame().Command(cmPrint); // nothing to print: no effect, no box
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(GraphTest, DuplicateShowsEveryGraphOfTheSameData) {
    TGraphWindow* window = Open(kThree);
    // The hidden graph sets the two windows apart: the original has the mask 0b101, the copy must
    // start with 0b111.
    window->SetGraphVisible(2, false);
    Frame().Command(cmDuplicateGraph);
    auto* copy = qobject_cast<TGraphWindow*>(Frame().ActiveSubWindow()->widget());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, window);
    EXPECT_EQ(copy->Data().Visible, 0b111U);
    EXPECT_EQ(copy->Data().Rows, window->Data().Rows);
    EXPECT_EQ(copy->Data().Titles, window->Data().Titles);
    EXPECT_EQ(copy->Title(), window->Title());
    // The caption of the window is the file name, while Title() is the text the top bar shows.
    EXPECT_EQ(copy->windowTitle().toStdString(), window->Data().FileName);
    ASSERT_NE(copy->InfoPopup(), nullptr);
    EXPECT_TRUE(FindControl<QCheckBox>(copy->InfoPopup(), 202)->isChecked());
}

TEST_F(GraphTest, CopyPutsTheTableOnTheClipboardOrRefuses) {
    Open(kThree);
    QApplication::clipboard()->setText("before");
    Frame().Command(cmCopy);
    EXPECT_TRUE(boxes.boxes.empty());
    const QString text = QApplication::clipboard()->text();
    EXPECT_TRUE(
        text.startsWith("0.0000000E+0000\t0.0000000E+0000\t5.0000000E+0000\t1.0000000E+0000\r\n"))
        << text.toStdString();
    // Three rows, each ended by CR LF, the last one included. The text starts with the first row,
    // so the titles are not copied.
    EXPECT_EQ(text.count("\r\n"), 3);

    // 2000 rows of 3 values with 6 digits need 90 000 bytes: refused.
    const auto table = [](int count) {
        // Four significant digits keep the x values distinct up to 2000, and a line of 32
        // characters fits the buffer.
        std::string rows;
        char line[64];
        for (int i = 0; i < count; ++i) {
            std::snprintf(line, sizeof line, "%.3E  1.000E+00  2.000E+00\n", i + 1.0);
            rows += line;
        }
        return OutputText("  T  A  B", rows);
    };
    TGraphWindow* big = Open(table(2000), "big.OUT");
    // The estimate of the size depends on the digits: 2000 × 3 values at 15 bytes make the 90 000.
    ASSERT_EQ(big->Data().Digits, 6);
    // A known text on the clipboard shows afterwards that the refusal left it alone.
    QApplication::clipboard()->setText("before");
    big->CopyToClipboard();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Copy Error");
    EXPECT_EQ(boxes.boxes[0].text, "Too many points to convert !");
    EXPECT_EQ(QApplication::clipboard()->text(), "before");

    // 500 rows need 22 500 bytes and are copied.
    Open(table(500), "mid.OUT")->CopyToClipboard();
    // Still the one box of the refusal above, as the recorded boxes have not been cleared.
    EXPECT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(QApplication::clipboard()->text().count("\r\n"), 500);
}

} // namespace
} // namespace tervan::test
