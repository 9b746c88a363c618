/*
 * Tests zooming with the mouse and the export of graphs to CSV, PNG and SVG. Mouse and wheel
 * events change a window's view, the scale follows from the view, and the tests compare scale,
 * axis labels, readout and pixels with values worked out by hand. The exports are called directly
 * and, in one test, through the menu commands and the file dialog; the files are then read back
 * and compared with the window's data or picture. Tables are chosen so that pixels convert easily
 * to values, which ties the coordinates in the tests to the fixture's window size.
 */
#include "GraphFixture.h"

#include "postprocessor/FieldNumber.h"
#include "postprocessor/GraphAxes.h"
#include "postprocessor/GraphPalette.h"
#include "postprocessor/gui/GraphExport.h"
#include "resources/CommandIds.h"
#include "shell/gui/ControlId.h"
#include "shell/gui/FileDialog.h"
#include "shell/gui/TopBar.h"
#include "tests/support/WriteFault.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace tervan::test {
namespace {

// x 0..400 and y 0..200 on a 460 × 260 client: one unit a pixel.
const std::string kLine = OutputText("  TIME  V(2)", "0.0  0.0\n400.0  200.0\n");

// A delta of 120 is one notch of a usual wheel. sendEvent() delivers the event before it returns,
// so the new scale can be checked right after the call.
void Wheel(QWidget* widget, QPoint at, int delta, Qt::KeyboardModifiers modifiers = {}) {
    QWheelEvent wheel(QPointF(at), QPointF(widget->mapToGlobal(at)), {}, QPoint(0, delta),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// Lays the axes out again from the window's current scale and size, so labels can be compared as
// text and not as pixels.
std::vector<std::string> LabelTexts(const TGraphWindow& w) {
    std::vector<std::string> texts;
    for (const TAxisLabel& l :
         ComputeAxes(w.Scale(), "T", w.Data().Digits, w.width(), w.height()).Labels)
        texts.push_back(l.Text);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(GraphTest, ADraggedRectangleZoomsAxesAndReadoutAndHomeShowsAll) {
    TGraphWindow* window = Open(kLine);
    window->RenderIfNeeded();
    // A deep copy, because the window draws its outline into the picture itself.
    const QImage clean = window->Picture().copy();
    const auto inverted = [&](int x, int y) {
        // Inverting all bits also clears the alpha byte; the OR makes the pixel opaque again, as
        // pixel() returns it.
        return window->Picture().pixel(x, y) == (~clean.pixel(x, y) | 0xFF000000U);
    };
    // From x 100, y 50 to x 200, y 100.
    QTest::mouseMove(window, QPoint(130, 180));
    ASSERT_TRUE(window->Tracking());
    // With margins of 30, pixel x is 30 + x and pixel y is 230 - y: (130, 180) is the point (100,
    // 50), and (230, 130) is (200, 100).
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(130, 180));
    EXPECT_TRUE(window->DraggingRectangle());
    QTest::mouseMove(window, QPoint(230, 130));
    // The outline is inverted, every edge; the cross-hair waits meanwhile.
    for (const QPoint p : {QPoint(180, 130), QPoint(180, 180), QPoint(130, 150), QPoint(230, 150)})
        EXPECT_TRUE(inverted(p.x(), p.y())) << p.x() << "," << p.y();
    // Both points lie outside the rectangle but on the lines a cross-hair at (230, 130) would
    // have.
    EXPECT_FALSE(inverted(230, 60));
    EXPECT_FALSE(inverted(300, 130));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(230, 130));
    EXPECT_FALSE(window->DraggingRectangle());
    ASSERT_TRUE(window->View().X && window->View().Y);
    EXPECT_EQ(window->Scale().XMin, 100);
    EXPECT_EQ(window->Scale().XMax, 200);
    EXPECT_EQ(window->Scale().YMin, 50);
    EXPECT_EQ(window->Scale().YMax, 100);
    const auto labels = LabelTexts(*window);
    // 120, 180 and 200 can only belong to the x axis, since y ends at 100, and 62.5 only to the y
    // axis, since x starts at 100.
    EXPECT_TRUE(Has(labels, "100") && Has(labels, "200") && Has(labels, "120") &&
                Has(labels, "180") && Has(labels, "62.5"));
    QTest::mouseMove(window, QPoint(230, 130));
    // The same pixel now means other values: x = 100 + 200 / 400 × 100 = 150 and y = 50 + 100 /
    // 200 × 50 = 75.
    EXPECT_EQ(Frame().TopBar()->PositionText(), "(150,75)");

    // The line from (0,0) to (400,200) now runs beyond the plot: clipped, so
    // none of it lies in the margins.
    window->RenderIfNeeded();
    const QImage& picture = window->Picture();
    const TRgb c = GraphColour(1);
    const QColor curve(c.R, c.G, c.B);
    int inside = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const bool plot = x >= kGraphMargin && x <= picture.width() - kGraphMargin &&
                              y >= kGraphMargin && y <= picture.height() - kGraphMargin;
            if (picture.pixelColor(x, y) == curve) {
                ASSERT_TRUE(plot) << x << "," << y;
                ++inside;
            }
        }
    // Over x 100 to 200 the line climbs from 50 to 100, from corner to corner of the plot, and so
    // crosses its 400 columns. This rules out that the loop above passed because no curve was
    // drawn.
    EXPECT_GT(inside, 300);

    // A click zooms nothing; Home shows the whole table.
    QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(200, 100));
    // Press and release at one point span no rectangle, so the earlier zoom stays.
    EXPECT_EQ(window->Scale().XMin, 100);
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_TRUE(window->View().IsAll());
    EXPECT_EQ(window->Scale().XMin, 0);
    EXPECT_EQ(window->Scale().XMax, 400);
    QTest::mouseMove(window, QPoint(230, 131));
    // Back at one unit a pixel: 230 - 30 = 200 and 230 - 131 = 99.
    EXPECT_EQ(Frame().TopBar()->PositionText(), "(200,99)");
}

TEST_F(GraphTest, TheWheelZoomsXAroundTheMouseAndCtrlWheelY) {
    TGraphWindow* window = Open(kLine);
    Wheel(window, QPoint(130, 100), 120); // x 100 stays under the mouse
    // One notch shrinks the range to 0.8 of its width on both sides of the mouse: 100 - 0.8 × 100
    // = 20 and 100 + 0.8 × 300 = 340.
    EXPECT_NEAR(static_cast<double>(window->Scale().XMin), 20, 1E-9);
    EXPECT_NEAR(static_cast<double>(window->Scale().XMax), 340, 1E-9);
    EXPECT_NEAR(static_cast<double>(ReadoutX(window->Scale(), 130)), 100, 1E-9);
    EXPECT_EQ(window->Scale().YMax, 200);
    // A notch back divides by 0.8: 100 - 80 / 0.8 = 0 and 100 + 240 / 0.8 = 400. Rounding may
    // creep in, hence the tolerance.
    Wheel(window, QPoint(130, 100), -120);
    EXPECT_NEAR(static_cast<double>(window->Scale().XMin), 0, 1E-9);
    EXPECT_NEAR(static_cast<double>(window->Scale().XMax), 400, 1E-9);

    // Two notches at once give 0.8 × 0.8 = 0.64, so y runs from 36 to 164.
    Wheel(window, QPoint(200, 130), 240, Qt::ControlModifier); // y 100
    EXPECT_NEAR(static_cast<double>(window->Scale().YMin), 100 - 100 * 0.64, 1E-9);
    EXPECT_NEAR(static_cast<double>(window->Scale().YMax), 100 + 100 * 0.64, 1E-9);

    // Duplicate keeps the view; each window then zooms on its own.
    Frame().Command(cmDuplicateGraph);
    auto* copy = qobject_cast<TGraphWindow*>(Frame().ActiveSubWindow()->widget());
    ASSERT_NE(copy, window);
    EXPECT_EQ(copy->View(), window->View());
    // If both windows shared one view, this would reset the first window too.
    copy->ZoomAll();
    EXPECT_FALSE(window->View().IsAll());
}

TEST_F(GraphTest, ALogarithmicAxisZoomsInDecadesWithTicksOnlyInside) {
    TGraphWindow* window =
        Open(OutputText("  FREQ  V(2)", "1.0  0.0\n10.0  1.0\n100.0  2.0\n1000.0  3.0\n"));
    window->SetLinear(false);
    window->RenderIfNeeded();
    // The table spans three decades, so the middle of the plot is at the exponent 1.5, about 31.6.
    const int px = kGraphMargin + (window->width() - 2 * kGraphMargin) / 2; // x 10^1.5
    Wheel(window, QPoint(px, 100), 120);
    // The factor 0.8 applies to the exponents: 1.5 ± 1.2 gives 0.3 and 2.7, so x runs from about 2
    // to about 501. Of the powers of ten, 10 and 100 are inside and 1000 is not.
    EXPECT_NEAR(static_cast<double>(std::log10(window->Scale().XMin)), 1.5 - 1.5 * 0.8, 1E-9);
    EXPECT_NEAR(static_cast<double>(std::log10(window->Scale().XMax)), 1.5 + 1.5 * 0.8, 1E-9);
    EXPECT_NEAR(static_cast<double>(ReadoutX(window->Scale(), px)), std::pow(10.0, 1.5), 1E-6);
    const TAxesLayout axes =
        ComputeAxes(window->Scale(), "F", 10, window->width(), window->height());
    for (const TAxisLine& line : axes.Lines) {
        // The extra 5 pixels leave room for marks that stick out of the plot; a tick of a decade
        // outside the view would lie further off.
        EXPECT_GE(line.X1, kGraphMargin - 5);
        EXPECT_LE(line.X1, window->width() - kGraphMargin + 5);
    }
    std::vector<std::string> labels;
    for (const TAxisLabel& l : axes.Labels)
        labels.push_back(l.Text);
    EXPECT_TRUE(Has(labels, "10") && Has(labels, "100"));
    EXPECT_FALSE(Has(labels, "1000"));
}

// The visible graphs in full precision, read back by the reader's own number
// parser; a failed write leaves nothing.
TEST_F(GraphTest, CsvExportHoldsTheVisibleGraphsExactly) {
    // The fields have more digits than a double can hold and exponents near the end of its range,
    // so a detour through a shorter format would show. The comma in V(a,b) calls for quotes in the
    // title line.
    TGraphWindow* window =
        Open(OutputText("  TIME  V(a,b)  V(3)  I(4)",
                        "1.23456789012345678901e-9  -3.14159265358979323846  7  1e-300\n"
                        "2.5e-9  0.1  8  -2.000000000000000000001e+300\n"));
    window->SetGraphVisible(2, false);
    const std::string path = dir.Path() + "/run.csv";
    ASSERT_TRUE(TGraphExport::WriteCsv(*window, path));
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "TIME,\"V(a,b)\",I(4)");
    // Column 0 is x; column 2 is missing because graph 2 is hidden.
    const std::vector<std::size_t> columns{0, 1, 3};
    for (const TGraphRow row : window->Data().Rows) {
        ASSERT_TRUE(std::getline(in, line));
        std::stringstream fields(line);
        std::string field;
        for (const std::size_t k : columns) {
            ASSERT_TRUE(std::getline(fields, field, ',')) << line;
            long double value = 0;
            ASSERT_TRUE(ConvertField(field, value)) << field;
            // Compared without a tolerance: the digits written must bring back the very same long
            // double.
            EXPECT_EQ(value, row.At(k)) << field;
        }
        EXPECT_FALSE(std::getline(fields, field, ',')) << line;
    }
    EXPECT_FALSE(std::getline(in, line));

    dir.Write("old.csv", "old");
    // The export fails once while writing and once when the finished file is to replace the old
    // one. Both times the user gets one box and old.csv keeps its contents.
    for (const auto step : {AtomicFileWriter::Step::Write, AtomicFileWriter::Step::Rename}) {
        WriteFault fault(step, std::nullopt, ENOSPC);
        boxes.Clear();
        EXPECT_FALSE(TGraphExport::WriteCsv(*window, dir.Path() + "/old.csv"));
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].title, "Disk Write Error");
    }
    std::ifstream old(dir.Path() + "/old.csv");
    std::getline(old, line);
    EXPECT_EQ(line, "old");
    // The first two names come from the fixture, the others from this test, so a temporary file
    // left behind by a failed export would show up here.
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files.insert(entry.path().filename().string());
    // No part of a new file anywhere.
    EXPECT_EQ(files, (std::set<std::string>{"DODADUDO.INI", "run.OUT", "run.csv", "old.csv"}));
}

TEST_F(GraphTest, PicturesArePngAtOnceAndTwiceTheSizeAndSvgVectors) {
    TGraphWindow* window = Open(OutputText("  TIME  V(2)  V(3)", "0  0  1\n1  1  0\n2  0  1\n"));
    const std::string png = dir.Path() + "/p.png", png2 = dir.Path() + "/p2.png",
                      svg = dir.Path() + "/p.svg";
    ASSERT_TRUE(TGraphExport::WritePicture(*window, png, TPictureFormat::Png));
    ASSERT_TRUE(TGraphExport::WritePicture(*window, png2, TPictureFormat::PngTwice));
    // The format is taken from the extension, whatever the case of its letters.
    ASSERT_TRUE(TGraphExport::WritePicture(*window, svg, PictureFormatOf("P.SVG")));
    EXPECT_EQ(QImage(QString::fromStdString(png)).size(), window->size());
    EXPECT_EQ(QImage(QString::fromStdString(png2)).size(), window->size() * 2);
    // The window's own picture, pixel for pixel.
    window->RenderIfNeeded();
    // QImage's comparison also looks at the pixel format, and a loaded PNG may have another one
    // than the window's picture; both are converted first.
    EXPECT_EQ(QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32),
              window->Picture().convertToFormat(QImage::Format_RGB32));

    std::ifstream in(svg);
    // The extra parentheses keep the compiler from reading this line as the declaration of a
    // function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
    EXPECT_EQ(text.find("<image"), std::string::npos); // no raster inside
    std::size_t polylines = 0;
    // The search goes on one character after the last hit, or it would find the same element
    // forever.
    for (std::size_t at = text.find("<polyline"); at != std::string::npos;
         at = text.find("<polyline", at + 1))
        ++polylines;
    EXPECT_GE(polylines, 2u);
    // The title is in the file as text and not as outlines.
    EXPECT_NE(text.find(">TIME<"), std::string::npos);
}

// Through the menu's commands and the program's file dialog.
TEST_F(GraphTest, TheExportCommandsAskForTheFileWithTheFileDialog) {
    TGraphWindow* window = Open(OutputText("  TIME  V(2)", "0  0\n1  1\n"));
    // Runs a command, finds the dialog it opened and fills it in. A type of -1 leaves the preset
    // file type alone; a failed assertion in here ends this helper but not the test around it.
    const auto choose = [&](std::uint16_t command, int type, const std::string& name) {
        Frame().Command(command);
        QApplication::processEvents();
        TFileDialog* dialog = nullptr;
        // A dialog from an earlier call may still be a child of the window, so the visible one is
        // taken.
        for (TFileDialog* d : window->findChildren<TFileDialog*>())
            if (d->isVisible())
                dialog = d;
        ASSERT_NE(dialog, nullptr);
        if (type >= 0) {
            auto* types = FindControl<QComboBox>(dialog, TFileDialog::idFileTypes);
            types->setCurrentIndex(type);
            // setCurrentIndex() does not emit activated(), which is meant for choices by the user,
            // so the test emits it.
            emit types->activated(type);
        }
        FindControl<QLineEdit>(dialog, TFileDialog::idName)->setText(QString::fromStdString(name));
        FindControl<QPushButton>(dialog, TFileDialog::idOk)->click();
        QApplication::processEvents();
    };
    choose(cmGraphExportCsv, -1, dir.File("a.csv"));
    std::ifstream csv(dir.File("a.csv"));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line, "TIME,V(2)");
    choose(cmGraphExportPicture, 1, dir.File("b.png"));
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("b.png"))).size(), window->size() * 2);
    // The name has no extension; the chosen type adds ".svg".
    choose(cmGraphExportPicture, 2, dir.File("c"));
    std::ifstream svg(dir.File("c.svg"));
    ASSERT_TRUE(std::getline(svg, line));
    EXPECT_NE(line.find("<?xml"), std::string::npos);
}

TEST(GraphExportNames, TheOutputNameWithTheExportsExtension) {
    EXPECT_EQ(TGraphExport::ProposedName("/a/run.OUT", ".csv"), "/a/run.csv");
    // The dot in the directory name is not the start of an extension, so ".png" is appended to the
    // whole path.
    EXPECT_EQ(TGraphExport::ProposedName("/a.b/run", ".png"), "/a.b/run.png");
}

} // namespace
} // namespace tervan::test
