/*
 * Guards the shipped example designs from two sides: the files in the source tree must equal what
 * the generator writes, and each must convert to a netlist that ngspice runs without an error. The
 * first test compares file contents, once through the library call and once through the generator
 * program. The second reads a copy of an example, converts it both as a document and as an element
 * list, and passes the first result to ngspice. Both rely on the shipped library set up for the
 * suite, and both end by requiring that no message box was shown.
 */
#include "model/DesignCheck.h"
#include "model/DesignFile.h"
#include "model/ElementList.h"
#include "platform/Environment.h"
#include "simulation/DesignDocument.h"
#include "simulation/NetlistConverter.h"
#include "simulation/examples/ExampleDesigns.h"
#include "tests/simulation/SimulationTestSupport.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace tervan {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

std::string ExampleFile(const TExampleDesign& example) {
    return test::SourceDir() + "/share/tervan/examples/" + example.FileName;
}

class ExamplesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::UseShippedLibrary(); }
    test::TempDir dir;
    test::RecordingMessageSink boxes;
};

// The shipped files are the generator's output for the shipped library. When
// the library's symbols change, regenerate them:
//   build/bin/make-examples share/tervan/examples
TEST_F(ExamplesTest, ShippedFilesAreWhatTheGeneratorWrites) {
    ASSERT_TRUE(WriteExampleDesigns(dir.Path()));
    // The table in the next test lists its files by hand, so a sixth example needs an entry there
    // as well as a new count here.
    ASSERT_EQ(ExampleDesigns().size(), 5u);
    for (const TExampleDesign& example : ExampleDesigns()) {
        const std::string shipped = test::TempDir::Read(ExampleFile(example));
        // Two empty reads would compare equal, so emptiness is ruled out first.
        EXPECT_FALSE(shipped.empty()) << example.FileName;
        // EXPECT_TRUE on a comparison keeps a mismatch from printing both whole files, as
        // EXPECT_EQ would.
        EXPECT_TRUE(shipped == test::TempDir::Read(dir.File(example.FileName)))
            << example.FileName << " differs from the generator's output";
    }
    // The generator program writes the same.
    test::TempDir out;
    ASSERT_EQ(
        test::RunProgram({test::ProgramDir() + "/make-examples", out.Path()}, dir.File("make.log")),
        0)
        << test::TempDir::Read(dir.File("make.log"));
    for (const TExampleDesign& example : ExampleDesigns())
        EXPECT_TRUE(test::TempDir::Read(out.File(example.FileName)) ==
                    test::TempDir::Read(ExampleFile(example)))
            << example.FileName;
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(ExamplesTest, EachExampleNetlistsAndSimulates) {
    struct Expected {
        const char* file;
        std::vector<std::string> lines; // some of the netlist's lines
        const char* column;             // a column ngspice prints
    };
    // Spaces at the end of a string, as in the .TRAN line, are part of the expected text.
    const Expected expected[] = {
        {"rc-lowpass.gef",
         {"RC low-pass filter, 1 kHz", "R1 1 4 1K", "C1 4 0 159N", ".PRINT AC VDB(4)",
          ".AC DEC 20 10 100K"},
         "vdb(4)"},
        {"diode-rectifier.gef",
         {"V1 1 0 SIN(0 10 50 )", "D1 1 4 1N4001", ".PRINT TRAN V(1) V(4)", ".TRAN 0.1M 60M  "},
         "v(4)"},
        {"transistor-amplifier.gef",
         {"Q1 1 2 3 2N2222", "R1 4 1 4.7K", "VIN 12 0 DC 0 AC 10M ", ".PRINT AC VDB(1)"},
         "vdb(1)"},
        {"opamp-inverter.gef",
         {".subckt UA741 1 2 3 4 5", ".ends UA741", "X1 0 2 3 4 5 UA741", "V1 3 0 DC 15",
          "V2 0 4 DC 15", "R1 10 2 1K", "R2 2 5 10K", ".PRINT TRAN V(5)"},
         "v(5)"},
        {"diode-sweep.gef",
         {"VDUMMY1  1 4 0", "D1 6 0 1N4148", ".PRINT DC I(VDUMMY1) V(6)", ".DC V1 0 5 0.05"},
         "vdummy1#branch"},
    };
    for (const Expected& e : expected) {
        // The netlist and its log are written next to the design, so a copy keeps them out of the
        // source tree.
        const std::string copy = dir.Write(
            e.file, test::TempDir::Read(test::SourceDir() + "/share/tervan/examples/" + e.file));
        TDesignDocument doc;
        ASSERT_EQ(doc.Read(copy), dfOk) << e.file;
        EXPECT_TRUE(CheckDesign(doc.Design).empty()) << e.file;
        doc.Design.FileName = copy;
        const std::optional<std::string> netlist =
            WriteNetlist(doc.Design, doc.Analyses, NetlistPathFor(copy));
        ASSERT_TRUE(netlist) << e.file;
        const std::string text = test::TempDir::Read(*netlist);
        // The CR LF ties the match to the end of a line: R1 1 4 1K does not accept R1 1 4 1K5. The
        // start is left open.
        for (const std::string& line : e.lines)
            EXPECT_THAT(text, HasSubstr(line + "\r\n")) << e.file;

        // Read as its element list, as tervan-cli netlist reads it: the same netlist.
        TElementList elements;
        TAnalysisSettings analyses;
        ASSERT_EQ(ReadElementList(elements, analyses, copy), dfOk) << e.file;
        elements.FileName = copy;
        // A second path, because the first netlist is still needed for ngspice below.
        const std::string again = dir.File("again.cir");
        ASSERT_TRUE(WriteNetlist(elements, analyses, again)) << e.file;
        EXPECT_EQ(test::TempDir::Read(again), text) << e.file;

        const std::string log = *netlist + ".log";
        ASSERT_EQ(test::RunProgram({"ngspice", "-b", "-o", log, *netlist}, dir.File("ngspice.out")),
                  0)
            << e.file << "\n"
            << test::TempDir::Read(log);
        const std::string output = test::TempDir::Read(log);
        // A zero exit code alone is not taken as success: the log must also report data rows and
        // name the expected column.
        EXPECT_THAT(output, HasSubstr("No. of Data Rows")) << e.file;
        EXPECT_THAT(output, HasSubstr(e.column)) << e.file;
        // Leaving out the first letter catches both Error and error.
        EXPECT_THAT(output, ::testing::Not(HasSubstr("rror"))) << e.file << "\n" << output;

        // The program's own simulator: the adapter over ngspice.
        const std::string adapter = test::ProgramDir() + "/divuz-ngspice";
        // Where the adapter is not built, this part is skipped without failing the test.
        if (IsRegularFile(adapter)) {
            const std::string out = ReplaceExtension(*netlist, "OUT");
            EXPECT_EQ(test::RunProgram({adapter, *netlist, out}, dir.File("adapter.log")), 0)
                << e.file << "\n"
                << test::TempDir::Read(dir.File("adapter.log"));
            EXPECT_THAT(test::TempDir::Read(out), HasSubstr(" ANALYSIS")) << e.file;
        }
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
} // namespace tervan
