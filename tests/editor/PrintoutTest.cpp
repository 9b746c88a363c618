/*
 * Tests printing at three levels: the arithmetic that maps a design area onto a page, the
 * primitives a printout draws on a recording device, and finished PDF files. A printout is made
 * from a design and settings, SetPrintParams works out its mapping for a page size, and PrintToPdf
 * turns it into a file. The PDF tests render that file with pdftoppm and probe single pixels, or
 * search its content for drawing operators. Failures are read from recorded message boxes and from
 * what is left on disk.
 */
#include "editor/PrintJob.h"
#include "editor/PrintMapping.h"
#include "editor/SchematicPrintout.h"
#include "model/Design.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "platform/AtomicFile.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tervan::test {
namespace {

// ---- the mapping

struct MappingCase {
    const char* name;
    TRect bounds;
    // In percent; 0 asks for the largest whole percentage at which the area fits on the page.
    std::int32_t scale;
    int pageWidth, pageHeight;
    // Empty when no mapping exists, as for an area without width or height that has to be fitted.
    std::optional<TPrintMapping> expected;
};

TEST(PrintMappingTest, MapsTheTopLeftCornerOfTheAreaOntoThePage) {
    // The origin is the page position of the logical point (0, 0). For "fit" the left edge -1000
    // at 120 % gives 1200 and the top 600 gives 720, which brings the corner (-1000, 600) to (0,
    // 0). In "truncating origin" 3 · 50 / 100 is 1.5 and becomes 1. The huge area would need 20 ·
    // 100 / 10000, which is 0 in whole numbers and is raised to 1. At a given scale nothing is
    // divided by the width, so an area without one still maps.
    const MappingCase cases[] = {
        // 2000 × 1000 units on 2400 × 3000 pixels: min(120, 300).
        {"fit", {-1000, 600, 1000, -400}, 0, 2400, 3000, TPrintMapping{120, 1200, 720}},
        {"fit by height", {0, 1000, 100, 0}, 0, 800, 500, TPrintMapping{50, 0, 500}},
        {"scale 100", {-300, 200, 500, -100}, 100, 800, 600, TPrintMapping{100, 300, 200}},
        {"scale 250", {10, 20, 30, 0}, 250, 800, 600, TPrintMapping{250, -25, 50}},
        // Integer division truncates toward zero, as in 32-bit arithmetic.
        {"truncating origin", {-3, 3, 10, 0}, 50, 800, 600, TPrintMapping{50, 1, 1}},
        {"corners in any order",
         {1000, -400, -1000, 600},
         0,
         2400,
         3000,
         TPrintMapping{120, 1200, 720}},
        {"huge area fits at 1 %", {-5000, 5000, 5000, -5000}, 0, 20, 20, TPrintMapping{1, 50, 50}},
        {"no width", {10, 100, 10, 0}, 0, 800, 600, std::nullopt},
        {"no height", {0, 5, 100, 5}, 0, 800, 600, std::nullopt},
        {"no width at a scale", {10, 100, 10, 0}, 100, 800, 600, TPrintMapping{100, -10, 100}},
    };
    for (const MappingCase& c : cases)
        EXPECT_EQ(MapToPage(c.bounds, c.scale, c.pageWidth, c.pageHeight), c.expected) << c.name;
}

// ---- what a page draws

TNode* Node(TDesign& d, std::int16_t x, std::int16_t y) {
    return TNode::Create(d, {x, y}, 1);
}

TWire* Wire(TDesign& d, TNode* a, TNode* b, TObjectState state = osNormal) {
    // The angle is 0 for ends of equal height and 90 otherwise, so this helper suits horizontal
    // and vertical wires but not slanted ones.
    TWire* wire = TWire::Create(d, 1, a->Position.Y == b->Position.Y ? 0 : 90, a, b);
    wire->State = state;
    // Setting State directly does not update the design's count of selected objects, so it is kept
    // in step here.
    if (state == osSelected)
        ++d.SelectedCount;
    return wire;
}

// Two T-junctions: the left one's stem selected, the right one's wires not.
struct TwoJunctions {
    // Five wires on six nodes. Left at (0, 0) and right at (200, 0) each join three wires and show
    // a dot; the other four nodes end a single wire. Left and right are created first, which is
    // also the order in which their dots are expected.
    TwoJunctions() {
        left = Node(design, 0, 0);
        right = Node(design, 200, 0);
        Wire(design, left, right);
        Wire(design, Node(design, -100, 0), left);
        stem = Wire(design, left, Node(design, 0, -100), osSelected);
        Wire(design, right, Node(design, 300, 0));
        Wire(design, right, Node(design, 200, -100));
    }
    TDesign design;
    TNode* left;
    TNode* right;
    TWire* stem;
};

// Gives the middle of each ellipse, so that the tests need not know how large a dot is. The sum is
// formed as int and narrowed after halving, so it cannot overflow the 16-bit coordinates.
std::vector<TPoint> DotCentres(const RecordingDevice& device) {
    std::vector<TPoint> centres;
    for (const Primitive& p : device.Of(Primitive::Type::Ellipse))
        centres.push_back({static_cast<std::int16_t>((p.box.Left + p.box.Right) / 2),
                           static_cast<std::int16_t>((p.box.Top + p.box.Bottom) / 2)});
    return centres;
}

TEST(SchematicPrintoutTest, PrintsAllObjectsThenAllNodes) {
    TwoJunctions j;
    TSchematicPrintout printout(j.design, "t.gef", {TPrintSettings::AllObjects, 100});
    RecordingDevice device;
    printout.PrintPage(device);
    // All five wires, but two dots for six nodes: the wire ends draw nothing.
    EXPECT_EQ(device.Count(Primitive::Type::Line), 5u);
    EXPECT_EQ(DotCentres(device), (std::vector<TPoint>{{0, 0}, {200, 0}}));
    // The objects come first, in their states' colours.
    EXPECT_EQ(device.primitives.back().type, Primitive::Type::Ellipse);
    // The stem is the one selected wire, and printing keeps its red.
    EXPECT_EQ(device.Count(Primitive::Type::Line, clRed), 1u);
}

TEST(SchematicPrintoutTest, SelectedRangePrintsTheSelectionAndExactlyTheNodesItHangsOn) {
    TwoJunctions j;
    TSchematicPrintout printout(j.design, "t.gef", {TPrintSettings::SelectedObjects, 100});
    RecordingDevice device;
    printout.PrintPage(device);
    const auto lines = device.Of(Primitive::Type::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<TPoint>{{0, 0}, {0, -100}}));
    // The stem's upper node is a junction, its lower end a dead end that
    // draws nothing; the right junction has nothing selected.
    EXPECT_EQ(DotCentres(device), (std::vector<TPoint>{{0, 0}}));

    // The mapping belongs to a page size, so it has to be worked out here before it is read.
    ASSERT_TRUE(printout.SetPrintParams(800, 600));
    EXPECT_EQ(printout.Mapping(), (TPrintMapping{100, 1, 0})); // the stem's box is x -1 ... 1
}

TEST(SchematicPrintoutTest, RefusesWhatHasNothingToPrint) {
    struct Case {
        const char* name;
        TPrintSettings settings;
        bool select;
        bool expected;
    };
    // The last two cases differ in the scale alone. Fitting a single point would divide by a width
    // of 0, so it is refused, while a fixed scale needs no size and can print it.
    const Case cases[] = {
        {"all", {TPrintSettings::AllObjects, 0}, false, true},
        {"empty selection, fit", {TPrintSettings::SelectedObjects, 0}, false, false},
        {"empty selection, scale", {TPrintSettings::SelectedObjects, 100}, false, false},
        {"point-like selection, fit", {TPrintSettings::SelectedObjects, 0}, true, false},
        {"point-like selection, scale", {TPrintSettings::SelectedObjects, 100}, true, true},
    };
    for (const Case& c : cases) {
        TwoJunctions j;
        // A wire of no length at a slant: a box of a single point.
        TNode* a = Node(j.design, 50, 50);
        // Created directly because the helper would give it the angle 0, and a straight wire's box
        // is a unit wider on both sides than its line, which would be no single point.
        TWire* dot = TWire::Create(j.design, 1, 45, a, Node(j.design, 50, 50));
        dot->State = c.select ? osSelected : osNormal;
        // Takes the stem out of the selection, so that the new wire alone decides whether
        // something is selected.
        j.stem->State = osNormal;
        TSchematicPrintout printout(j.design, "t.gef", c.settings);
        EXPECT_EQ(printout.HasPrintArea(), c.expected) << c.name;
        EXPECT_EQ(printout.SetPrintParams(800, 600), c.expected) << c.name;
    }
}

// ---- printing into PDF files

// A page without margins, so page pixel (0, 0) is the paper's corner.
QPageLayout BareA4() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// The PDF's page rendered at a resolution (its top-left part when a crop size
// is given); empty when the PDF has other than one page.
QImage Render(const std::string& pdf, int dpi, const TempDir& dir, QSize crop = {}) {
    // pdftoppm adds the page number and the extension to this prefix, so the result is looked up
    // by pattern below.
    const std::string prefix = dir.File("page");
    std::vector<std::string> args = {"-r", std::to_string(dpi), "-png"};
    // A default QSize is invalid, which means the whole page.
    if (crop.isValid())
        args.insert(args.end(), {"-x", "0", "-y", "0", "-W", std::to_string(crop.width()), "-H",
                                 std::to_string(crop.height())});
    args.insert(args.end(), {pdf, prefix});
    const ProcessResult r = RunProgram("pdftoppm", args);
    EXPECT_EQ(r.exitCode, 0) << "pdftoppm (poppler-utils) failed: " << r.err;
    const QStringList pages = QDir(QString::fromStdString(dir.Path())).entryList({"page*.png"});
    // An ASSERT cannot be used in a function that returns a value, so the count is checked softly
    // and the function then leaves with an empty image.
    EXPECT_EQ(pages.size(), 1) << "pages rendered";
    if (pages.size() != 1)
        return {};
    QImage image(QString::fromStdString(dir.Path()) + "/" + pages.front());
    // The image is already in memory. Removing the files keeps a later rendering into the same
    // directory from counting them as its own pages.
    for (const QString& page : pages)
        QFile::remove(QString::fromStdString(dir.Path()) + "/" + page);
    return image.convertToFormat(QImage::Format_RGB32);
}

// Rendered edges are smoothed to greys, so a pixel counts as drawn from the middle grey downwards.
bool Dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The page content streams of a PDF, inflated.
std::string PageContent(const std::string& pdf) {
    std::string content;
    std::size_t at = 0;
    while ((at = pdf.find("stream", at)) != std::string::npos) {
        // The search also hits the tail of "endstream". Such a hit is stepped over, or the bytes
        // between two streams would be read as content.
        if (at >= 3 && pdf.compare(at - 3, 3, "end") == 0) {
            at += 6;
            continue;
        }
        std::size_t begin = at + 6;
        // The data starts after the line end behind the keyword, which is either a line feed or a
        // carriage return with one.
        if (pdf[begin] == '\r')
            ++begin;
        if (pdf[begin] == '\n')
            ++begin;
        const std::size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos)
            break;
        // qUncompress expects four bytes with the unpacked size, highest byte first, ahead of the
        // data. The PDF does not state that size here, so twenty times the packed length is used
        // as an estimate.
        QByteArray zipped(4, '\0');
        qToBigEndian<quint32>(static_cast<quint32>((end - begin) * 20), zipped.data());
        zipped.append(pdf.data() + begin, static_cast<qsizetype>(end - begin));
        const QByteArray inflated = qUncompress(zipped);
        // An empty result means that the stream was not packed this way; its bytes are then taken
        // as they are.
        content += inflated.isEmpty() ? pdf.substr(begin, end - begin) : inflated.toStdString();
        // Nine characters, the length of "endstream", so the search goes on behind the end mark.
        at = end + 9;
    }
    return content;
}

class PdfPrintTest : public ::testing::Test {
protected:
    // Prints to the fixture's file and returns its bytes; tests that look at the picture render
    // the same file through its name.
    std::string Print(TDesign& design, TPrintSettings settings) {
        TSchematicPrintout printout(design, "design.gef", settings);
        EXPECT_TRUE(TPrintJob::PrintToPdf(printout, pdf, BareA4()));
        return TempDir::Read(pdf);
    }
    TempDir dir;
    // Rendered pages go into a directory of their own, apart from the PDF.
    TempDir pages;
    // Built from the directory, so it must be declared after it.
    std::string pdf = dir.File("out.pdf");
    RecordingMessageSink boxes;
};

TEST_F(PdfPrintTest, AtScale100OneUnitIsOneScreenPixelFromTheTopLeftAndTheRestIsCutOff) {
    TDesign d;
    // A long wire along the top and a short one below it, 100 units lower.
    Wire(d, Node(d, -200, 300), Node(d, 1800, 300));
    Wire(d, Node(d, -200, 200), Node(d, 0, 200));
    const std::string bytes = Print(d, {TPrintSettings::AllObjects, 100});
    ASSERT_TRUE(boxes.boxes.empty());

    const QImage page = Render(pdf, 96, pages); // one page pixel per image pixel
    // A4 is 210 × 297 mm, which at 96 dpi is 793.7 × 1122.5 pixels, rounded to whole ones.
    ASSERT_EQ(page.size(), QSize(794, 1123));
    // The long wire's box starts one unit above it: its line is on row 1 and
    // runs off the right edge of the page.
    EXPECT_TRUE(Dark(page, 3, 1));
    EXPECT_TRUE(Dark(page, 790, 1));
    EXPECT_FALSE(Dark(page, 400, 10));
    // The area's top is 301, so the short wire at y 200 lands on row 101. It covers columns 0 to
    // 200: column 100 is dark and column 300 blank.
    EXPECT_TRUE(Dark(page, 100, 101));
    EXPECT_FALSE(Dark(page, 300, 101));
    EXPECT_FALSE(Dark(page, 400, 600));
}

TEST_F(PdfPrintTest, FitToPageScalesTheAreaToThePageWidth) {
    TDesign d;
    // 2000 × 1000 units: min(794 · 100 / 2000, 1123 · 100 / 1002) = 39 %.
    Wire(d, Node(d, -1000, 500), Node(d, 1000, 500));
    Wire(d, Node(d, 1000, 500), Node(d, 1000, -500));
    Print(d, {TPrintSettings::AllObjects, 0});
    const QImage page = Render(pdf, 96, pages);
    ASSERT_FALSE(page.isNull());
    // The vertical wire at x = 1000 lands on page x = (1000 + 1001) · 0.39.
    EXPECT_TRUE(Dark(page, 780, 200));
    EXPECT_FALSE(Dark(page, 785, 200));
    EXPECT_FALSE(Dark(page, 775, 200));
    // The wire's lower end at y -500 lies 1001 units below the area's top of 501, and 1001 · 0.39
    // is 390. Row 389 is still on the wire and row 395 past it.
    EXPECT_TRUE(Dark(page, 780, 389));
    EXPECT_FALSE(Dark(page, 780, 395));
}

TEST_F(PdfPrintTest, PageIsVectorLinesOfAFineButVisibleWidth) {
    TDesign d;
    Wire(d, Node(d, 0, 0), Node(d, 400, 0));
    Wire(d, Node(d, 0, 0), Node(d, 0, -300));
    Wire(d, Node(d, 0, 0), Node(d, -100, 0));
    const std::string bytes = Print(d, {TPrintSettings::AllObjects, 100});

    // An image object here or the operator "Do" further down would mean that the page was placed
    // as a picture. The operators "m", "l" and "S" move, draw a line and stroke it, as a page of
    // real lines does.
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);
    const std::string content = PageContent(bytes);
    EXPECT_NE(content.find(" m\n"), std::string::npos) << content;
    EXPECT_NE(content.find(" l\n"), std::string::npos) << content;
    EXPECT_NE(content.find("S\n"), std::string::npos) << content;
    EXPECT_EQ(content.find(" Do\n"), std::string::npos) << content;

    // About 0.2 mm: 4.7 pixels at 600 dpi.
    const QImage page = Render(pdf, 600, pages, QSize(4000, 100));
    ASSERT_FALSE(page.isNull());
    // 200 units are 200 / 96 inch, which at 600 dpi is column 1250, well inside the part that is
    // rendered.
    const int x = 200 * 600 / 96; // halfway along the horizontal wire
    int dark = 0;
    // The wire lies one unit below the page's top, about row 6 at this resolution, so 60 rows take
    // in its full width. The bounds of 3 and 7 leave room for smoothed edges around 4.7.
    for (int y = 0; y < 60; ++y)
        dark += Dark(page, x, y);
    EXPECT_GE(dark, 3);
    EXPECT_LE(dark, 7);
}

TEST_F(PdfPrintTest, NothingToPrintIsRefusedAndWritesNoFile) {
    TDesign d;
    Wire(d, Node(d, 0, 0), Node(d, 400, 0));
    TSchematicPrintout printout(d, "design.gef", {TPrintSettings::SelectedObjects, 0});
    EXPECT_FALSE(TPrintJob::PrintToPdf(printout, pdf, BareA4()));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Print error");
    EXPECT_EQ(boxes.boxes[0].text, "Nothing to print !");
    // The refusal comes before the output is opened, so not even an empty file is left behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(PdfPrintTest, AFileThatCannotBeCreatedIsReported) {
    TDesign d;
    Wire(d, Node(d, 0, 0), Node(d, 400, 0));
    TSchematicPrintout printout(d, "design.gef", {TPrintSettings::AllObjects, 0});
    const std::string missing = dir.File("no such dir/out.pdf");
    EXPECT_FALSE(TPrintJob::PrintToPdf(printout, missing, BareA4()));
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Print Error");
    // Just the beginning is compared, because the reason after the path is worded by the system.
    EXPECT_TRUE(boxes.boxes[0].text.starts_with(
        "'design.gef' not printed. Error encountered during print..\r" + missing + ": "))
        << boxes.boxes[0].text;
}

TEST_F(PdfPrintTest, AFullDiskIsReportedAndTheOldFileKept) {
    TDesign d;
    Wire(d, Node(d, 0, 0), Node(d, 400, 0));
    TSchematicPrintout printout(d, "design.gef", {TPrintSettings::AllObjects, 0});
    const std::string old = dir.Write("out.pdf", "the old file");
    // The hook makes the write step fail with the error for a full disk; 0 lets the other steps go
    // on as usual.
    const auto previous = AtomicFileWriter::SetFaultHook([](AtomicFileWriter::Step step, int) {
        return step == AtomicFileWriter::Step::Write ? ENOSPC : 0;
    });
    EXPECT_FALSE(TPrintJob::PrintToPdf(printout, old, BareA4()));
    // Put back before the first assertion, so that a failure which leaves the test early cannot
    // pass the fault on to other tests.
    AtomicFileWriter::SetFaultHook(previous);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].title, "Print Error");
    EXPECT_TRUE(boxes.boxes[0].text.starts_with("'design.gef' not printed. Out of disk space.\r"))
        << boxes.boxes[0].text;
    EXPECT_EQ(TempDir::Read(old), "the old file");
    // One file, the old one: the failed attempt must also have removed what it had begun to write.
    EXPECT_EQ(QDir(QString::fromStdString(dir.Path())).entryList(QDir::Files).size(), 1);
}

} // namespace
} // namespace tervan::test
