// The schematic's PDF, SVG and PNG files: vector drawings of the printout
// with the labels as text, the selection alone on request, written whole or
// not at all.
#include "editor/SchematicExport.h"
#include "editor/PrintSettings.h"
#include "tests/editor/MouseFixture.h"
#include "tests/support/WriteFault.h"

#include <QImage>

#include <cerrno>
#include <fstream>
#include <sstream>

namespace tervan::test {
namespace {

// Reads in binary, so the bytes are compared as written. A file that can't be opened gives an
// empty string, which is why callers check the write first.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class SchematicExportTest : public MouseTest {
protected:
    void SetUp() override {
        // The base set-up has to run first: placing and wiring below go through the window and
        // design it provides.
        MouseTest::SetUp();
        r1 = PlaceAt(kResistor, {100, -100});
        // Gives R1 a known value, so its label reads "R1 10K" and can be searched for as one text.
        r1->Values = {std::string("10K")};
        r2 = PlaceAt(kResistor, {300, -100});
        WireDrag(r1->PinPoint(1), r2->PinPoint(1));
    }
    TComponent* r1 = nullptr;
    TComponent* r2 = nullptr;
};

TEST_F(SchematicExportTest, SvgHoldsTheSymbolsAsPathsAndTheLabelsAsText) {
    const auto all =
        TSchematicExport::Render(D(), TPrintSettings::AllObjects, TSchematicFormat::Svg);
    ASSERT_TRUE(all);
    const std::string svg = all->toStdString();
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos) << svg.substr(0, 2000);
    EXPECT_NE(svg.find("R1 10K"), std::string::npos);
    EXPECT_NE(svg.find("R2"), std::string::npos);
    EXPECT_EQ(svg.find("<image"), std::string::npos); // no picture inside

    // The selection alone: R2 was placed last and stays selected... select R1.
    Press(r1->Position);
    Release(r1->Position);
    const auto selected =
        TSchematicExport::Render(D(), TPrintSettings::SelectedObjects, TSchematicFormat::Svg);
    ASSERT_TRUE(selected);
    EXPECT_NE(selected->toStdString().find("R1 10K"), std::string::npos);
    EXPECT_EQ(selected->toStdString().find("R2"), std::string::npos);

    // Without labels the drawing is the symbols alone.
    Settings.ShowLabels = false;
    const auto plain =
        TSchematicExport::Render(D(), TPrintSettings::AllObjects, TSchematicFormat::Svg);
    // Switched back on straight after rendering, before the result is checked, so the changed
    // setting covers this one drawing only.
    Settings.ShowLabels = true;
    EXPECT_EQ(plain->toStdString().find("R1 10K"), std::string::npos);
}

TEST_F(SchematicExportTest, PdfAndPngAreWrittenWholeAndAFailedWriteLeavesNoFile) {
    const std::string pdf = dir.Path() + "/c.pdf";
    ASSERT_TRUE(
        TSchematicExport::Write(D(), TPrintSettings::AllObjects, TSchematicFormat::Pdf, pdf));
    const std::string bytes = ReadAll(pdf);
    // The header at the start and the end marker together show that the file was written through
    // to its end.
    EXPECT_TRUE(bytes.starts_with("%PDF-"));
    EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
    // Vector content: a page content stream, no image object.
    EXPECT_NE(bytes.find("/Contents"), std::string::npos);
    EXPECT_EQ(bytes.find("/Subtype /Image"), std::string::npos);

    const std::string png = dir.Path() + "/c.png";
    ASSERT_TRUE(
        TSchematicExport::Write(D(), TPrintSettings::AllObjects, TSchematicFormat::Png, png));
    QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), image.height()); // two resistors side by side

    const std::string failed = dir.Path() + "/failed.svg";
    {
        // Makes the write step fail with ENOSPC, as on a full disk. The braces limit the fault to
        // this one call, so the checks below run without it.
        WriteFault fault(WriteFault::Step::Write, std::nullopt, ENOSPC);
        EXPECT_FALSE(TSchematicExport::Write(D(), TPrintSettings::AllObjects, TSchematicFormat::Svg,
                                             failed));
    }
    // Has to stop the test when no box was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(boxes.boxes.empty());
    EXPECT_EQ(boxes.boxes.back().title, "Disk Write Error");
    // Opening for reading doesn't create a file, so a failed open means that no partial file was
    // left behind.
    EXPECT_FALSE(std::ifstream(failed).good());
}

TEST_F(SchematicExportTest, FormatsByExtensionAndNothingToDraw) {
    // The upper-case extension and the directory in front show that case and path don't matter.
    EXPECT_EQ(TSchematicExport::FormatOf("a/b.PDF"), TSchematicFormat::Pdf);
    EXPECT_EQ(TSchematicExport::FormatOf("b.svg"), TSchematicFormat::Svg);
    EXPECT_EQ(TSchematicExport::FormatOf("b.png"), TSchematicFormat::Png);
    EXPECT_EQ(TSchematicExport::FormatOf("b.gef"), std::nullopt);
    // A design without objects gives no bytes at all, not a blank page.
    TDesign empty;
    EXPECT_FALSE(
        TSchematicExport::Render(empty, TPrintSettings::AllObjects, TSchematicFormat::Pdf));
}

} // namespace
} // namespace tervan::test
