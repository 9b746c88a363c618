// Real ngspice runs through the built divuz-ngspice, read back with the
// shipped NGSPICE.HDR, against the analytic values of an RC low-pass.

#include "platform/Environment.h"
#include "postprocessor/NumberFormat.h"
#include "postprocessor/OutputReader.h"
#include "shell/HeaderFile.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/RecordingMessageSink.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace tervan {
namespace {

// The netlist below spells the same values as 1K and 1U, so both places must change together. R
// times C is 1 ms.
constexpr double kR = 1E3;
constexpr double kC = 1E-6;
const double kCorner = 1 / (2 * std::numbers::pi * kR * kC);

// V1 drives R1 and C1 through the ammeter VDUMMY1; node 2 is the output.
std::string RcNetlist(const std::string& print, const std::string& analysis) {
    return "RC low-pass\r\n"
           "V1 1 0 DC 0 AC 1 PULSE(0 1 0 1N 1N 1 2)\r\n"
           "VDUMMY1  1 3 0\r\n"
           "R1 3 2 1K\r\n"
           "C1 2 0 1U\r\n" +
           print + "\r\n" + analysis + "\r\n.WIDTH OUT=80\r\n.END\r\n";
}

const char* const kEveryItem = ".PRINT {} V(2) VR(2) VI(2) VM(2) VP(2) VDB(2) V(1,2)\r\n"
                               "+ I(VDUMMY1) IR(VDUMMY1) II(VDUMMY1) IM(VDUMMY1) IP(VDUMMY1)\r\n"
                               "+ IDB(VDUMMY1)";

std::string EveryItem(const std::string& kind) {
    std::string s = kEveryItem;
    return s.replace(s.find("{}"), 2, kind);
}

// In the order of kEveryItem, without the title of the x column. The value lists given to
// ExpectValues follow this order too.
const std::vector<std::string> kEveryTitle = {
    "V(2)",        "VR(2)",       "VI(2)",       "VM(2)",       "VP(2)",
    "VDB(2)",      "V(1,2)",      "I(VDUMMY1)",  "IR(VDUMMY1)", "II(VDUMMY1)",
    "IM(VDUMMY1)", "IP(VDUMMY1)", "IDB(VDUMMY1)"};

bool HaveNgspice() {
    for (const std::string& dir : PathDirectories()) {
        if (IsRegularFile(JoinPath(dir, "ngspice")))
            return true;
    }
    return false;
}

class NgspiceAdapterTest : public ::testing::Test {
protected:
    // A skip or a failed assertion here keeps the test body from running, so the tests can rely on
    // ngspice being found and on header being filled.
    void SetUp() override {
        if (!HaveNgspice())
            GTEST_SKIP() << "ngspice is not installed";
        ASSERT_TRUE(ReadHeaderFile(header, test::ProgramDir() + "/NGSPICE.HDR"));
    }

    // Uses fixed names in the temporary directory and keeps both paths for later checks, so a
    // second call in a test replaces the first netlist.
    test::ProcessResult Simulate(const std::string& netlist,
                                 const std::vector<std::string>& env = {}) {
        input = dir.Write("rc.cir", netlist);
        output = dir.File("rc.out");
        return test::RunProgram(test::BuiltProgram("divuz-ngspice"), {input, output}, {}, env);
    }

    // Simulates and reads the output as a graph window would.
    void SimulateAndRead(const std::string& netlist) {
        test::ProcessResult r = Simulate(netlist);
        // A fatal assertion leaves only this helper and not the calling test, so the tests assert
        // the row count before they index data.Rows.
        ASSERT_EQ(r.exitCode, 0) << r.err << test::TempDir::Read(output);
        EXPECT_EQ(r.err, "");
        data.FileName = output;
        ASSERT_TRUE(TOutputReader(data, header).ReadOutputFile()) << test::TempDir::Read(output);
        EXPECT_TRUE(boxes.boxes.empty());
    }

    // The row whose x is nearest to x.
    TGraphRow RowAt(double x) const {
        if (data.Rows.empty())
            return {};
        TGraphRow best = data.Rows.front();
        // The strict comparison keeps the earlier of two rows at the same distance.
        for (const TGraphRow row : data.Rows) {
            if (std::fabs(static_cast<double>(row.X()) - x) <
                std::fabs(static_cast<double>(best.X()) - x))
                best = row;
        }
        return best;
    }

    test::TempDir dir;
    test::RecordingMessageSink boxes;
    THeaderInfo header;
    TGraphData data;
    std::string input;
    std::string output;
};

// The tolerance is relative above 1 and absolute below: with 1E-5, an expected -45 may be off by
// 4.5E-4 and 0.5 by 1E-5. The count is asserted first so that no missing column is read.
void ExpectValues(const TGraphRow row, const std::vector<double>& expected, double tolerance) {
    ASSERT_EQ(row.GraphCount(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(static_cast<double>(row.Y(k + 1)), expected[k],
                    tolerance * std::max(1.0, std::fabs(expected[k])))
            << "column " << k + 1;
}

TEST_F(NgspiceAdapterTest, AcAtTheCornerFrequency) {
    // Three points, the middle one at the corner frequency.
    SimulateAndRead(RcNetlist(EveryItem("AC"), ".AC LIN 3 " + std::to_string(kCorner - 100) + " " +
                                                   std::to_string(kCorner + 100)));
    std::vector<std::string> titles = {"FREQ"};
    titles.insert(titles.end(), kEveryTitle.begin(), kEveryTitle.end());
    EXPECT_EQ(data.Titles, titles);
    ASSERT_EQ(data.Rows.size(), 3u);
    const TGraphRow row = data.Rows[1];
    EXPECT_NEAR(static_cast<double>(row.X()), kCorner, 1E-3);
    const double half = std::sqrt(0.5);
    // About -3.01 dB. For the current the factor 1 / kR takes off another 60 dB, as 20 *
    // log10(1E-3) is -60.
    const double db = 20 * std::log10(half);
    // H = 1 / (1 + j) at the corner; the current is (1 - H) / R = (1 + j) / 2R.
    ExpectValues(row,
                 {half, 0.5, -0.5, half, -45, db, half, half / kR, 0.5 / kR, 0.5 / kR, half / kR,
                  45, db - 60},
                 1E-5);
}

TEST_F(NgspiceAdapterTest, DecadeSweepNumbersLabelTheGraphCleanly) {
    // ngspice's decade steps end a little below the stop frequency; the table
    // rounds that away, so the axis reads 100000, not 99999.9999999984 over
    // its neighbour's label.
    SimulateAndRead(RcNetlist(".PRINT AC VDB(2)", ".AC DEC 100 1 100K"));
    ASSERT_EQ(data.Rows.size(), 501u);
    const long double xMax = data.Rows.back().X();
    EXPECT_EQ(FormatNumber(xMax, data.Digits), "100000");
    // The label at four fifths of a linear axis: 1 + 99999 * 4 / 5 = 80000.2.
    EXPECT_EQ(FormatNumber(1 + (xMax - 1) * 4 / 5, data.Digits), "80000.2");
}

TEST_F(NgspiceAdapterTest, TransientStepResponseOnThePrintStep) {
    // 3 ms in steps of 0.1 ms plus the row at 0 gives 31 rows; the last value limits the internal
    // step to 1 us.
    SimulateAndRead(RcNetlist(EveryItem("TRAN"), ".TRAN 0.1M 3M 0 1U"));
    std::vector<std::string> titles = {"TIME"};
    titles.insert(titles.end(), kEveryTitle.begin(), kEveryTitle.end());
    EXPECT_EQ(data.Titles, titles);
    // Rows fall on the print step from 0 to the stop time.
    ASSERT_EQ(data.Rows.size(), 31u);
    for (std::size_t i = 0; i < data.Rows.size(); ++i)
        EXPECT_NEAR(static_cast<double>(data.Rows[i].X()), i * 1E-4, 1E-12);
    // At t = RC the output has reached 1 - 1/e, the current is 1/e / R.
    const TGraphRow row = RowAt(kR * kC);
    EXPECT_NEAR(static_cast<double>(row.X()), kR * kC, 1E-12);
    const double v = 1 - std::exp(-1.0);
    const double i = std::exp(-1.0) / kR;
    ExpectValues(row, {v, v, 0, v, 0, 20 * std::log10(v), 1 - v, i, i, 0, i, 0, 20 * std::log10(i)},
                 1E-3);
}

TEST_F(NgspiceAdapterTest, DcSweepWithNegativeValues) {
    SimulateAndRead(RcNetlist(EveryItem("DC"), ".DC V1 -2 2 1"));
    EXPECT_EQ(data.Titles.front(), "V1");
    ASSERT_EQ(data.Rows.size(), 5u);
    // No current flows into the capacitor: V(2) follows V1; a negative
    // value has the phase 180 degrees; zero has -6000 dB.
    ExpectValues(data.Rows[0], {-2, -2, 0, 2, 180, 20 * std::log10(2.0), 0, 0, 0, 0, 0, 0, -6000},
                 1E-6);
    // The decibel expression adds 1e-300 to the magnitude, so zero gives 20 * -300 = -6000 and not
    // minus infinity. Zero is not negative, hence phase 0.
    ExpectValues(data.Rows[2], {0, 0, 0, 0, 0, -6000, 0, 0, 0, 0, 0, 0, -6000}, 1E-6);
    ExpectValues(data.Rows[4], {2, 2, 0, 2, 0, 20 * std::log10(2.0), 0, 0, 0, 0, 0, 0, -6000},
                 1E-6);
}

TEST_F(NgspiceAdapterTest, RelativeIncludesResolveAndTheInputStaysAsItWas) {
    // more.lib is named without a directory inside rc.lib and lies next to it, so it is found only
    // when the path is taken relative to the including file.
    dir.Write("parts/rc.lib", "R1 3 2 1K\n.include more.lib\n");
    dir.Write("parts/more.lib", "C1 2 0 1U\n");
    const std::string netlist = "Included\nV1 1 0 5\nVDUMMY1  1 3 0\n.INCLUDE parts/rc.lib\n"
                                ".PRINT DC V(2)\n.DC V1 5 5 1\n.WIDTH OUT=80\n.END\n";
    SimulateAndRead(netlist);
    EXPECT_EQ(test::TempDir::Read(input), netlist);
    ASSERT_EQ(data.Rows.size(), 1u);
    EXPECT_NEAR(static_cast<double>(data.Rows[0].Y(1)), 5, 1E-9);
}

TEST_F(NgspiceAdapterTest, ErrorsAreReportedAndKeptInTheOutput) {
    struct Case {
        const char* name;
        std::string netlist;
        const char* reason; // the start of stderr
    };
    const Case cases[] = {
        {"element without its model",
         RcNetlist(".PRINT TRAN V(2)\r\nQ1 2 3 0 NOMODEL", ".TRAN 0.1M 1M"),
         "divuz-ngspice: ngspice: Error on line 7"},
        {"print item of a node that does not exist", RcNetlist(".PRINT TRAN V(9)", ".TRAN 0.1M 1M"),
         "divuz-ngspice: ngspice: Error: no such vector"},
        {"print without its analysis", RcNetlist(".PRINT AC V(2)", ".TRAN 0.1M 1M"),
         "divuz-ngspice: ngspice: Error: no such plot"},
        {"no print line", RcNetlist("", ".TRAN 0.1M 1M"),
         "divuz-ngspice: no table was written: the netlist has no .PRINT line"},
        {"print without items", RcNetlist(".PRINT TRAN", ".TRAN 0.1M 1M"),
         "divuz-ngspice: .PRINT TRAN: the line names no items to print"},
    };
    for (const Case& c : cases) {
        test::ProcessResult r = Simulate(c.netlist);
        EXPECT_EQ(r.exitCode, 1) << c.name;
        EXPECT_TRUE(r.err.starts_with(c.reason)) << c.name << ": " << r.err;
        // One newline means one line of message, even where ngspice spread its error over several
        // lines.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.name << ": " << r.err;
        std::string out = test::TempDir::Read(output);
        EXPECT_NE(out.find("****     SIMULATOR MESSAGES"), std::string::npos) << c.name;
        // What stderr says can be read in the output file too.
        std::string reason = r.err.substr(15, r.err.size() - 16);
        // The 15 characters of "divuz-ngspice: " and the final newline are already cut off. The
        // second prefix has 9 characters and goes too, which leaves the text of ngspice itself.
        if (reason.starts_with("ngspice: "))
            reason = reason.substr(9);
        EXPECT_NE(out.find(reason.substr(0, 20)), std::string::npos) << c.name << "\n" << out;
    }
}

TEST_F(NgspiceAdapterTest, RefusesWhatItCannotRun) {
    test::ProcessResult r = test::RunProgram(test::BuiltProgram("divuz-ngspice"), {"only-one"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "usage: divuz-ngspice INPUT-FILE OUTPUT-FILE\n");

    const std::string netlist = RcNetlist(".PRINT TRAN V(2)", ".TRAN 0.1M 1M");
    input = dir.Write("same.cir", netlist);
    // The /./ makes the two paths differ as text while they name one file, so comparing strings
    // would not be enough. The netlist must survive, since opening it for output would empty it.
    r = test::RunProgram(test::BuiltProgram("divuz-ngspice"), {input, dir.Path() + "/./same.cir"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "divuz-ngspice: the output file is the input file\n");
    EXPECT_EQ(test::TempDir::Read(input), netlist);

    // With this PATH the adapter starts but finds no ngspice. The arguments are fine, so the exit
    // code is 1, not 2.
    r = Simulate(netlist, {"PATH=/nonexistent"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "divuz-ngspice: cannot start ngspice: No such file or directory\n");
    EXPECT_NE(test::TempDir::Read(output).find("cannot start ngspice"), std::string::npos);

    r = test::RunProgram(test::BuiltProgram("divuz-ngspice"),
                         {dir.File("missing.cir"), dir.File("missing.out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "divuz-ngspice: cannot read " + dir.File("missing.cir") +
                         ": No such file or directory\n");
}

TEST_F(NgspiceAdapterTest, PagedNgspiceOutputReadInPages) {
    // ngspice's own .PRINT output without NOPAGE: a form feed, then the
    // column titles and dashes again every 55 rows.
    const std::string netlist = "RC paged\nV1 1 0 PULSE(0 1 0 1N 1N 1 2)\nR1 1 2 1K\nC1 2 0 1U\n"
                                ".PRINT TRAN V(2) V(1)\n.TRAN 10U 2M\n.OPTIONS INTERP\n.END\n";
    input = dir.Write("paged.cir", netlist);
    output = dir.File("paged.out");
    // Runs ngspice itself and not the adapter, to get the simulator's own page layout. env finds
    // it through PATH; -b selects batch mode.
    test::ProcessResult r =
        test::RunProgram("/usr/bin/env", {"ngspice", "-b", "-o", output, input});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_NE(test::TempDir::Read(output).find('\f'), std::string::npos) << "not paged";

    THeaderInfo paged;
    // The titles follow the word Index on the first line; the second begins with dashes and may go
    // on in any way. Dropping the index column makes time the x column.
    paged.HeaderLayout = "Index\\TITLES\r\n---\\VAR";
    paged.SkipFirstColumn = true;
    paged.PrintInPages = true;
    data.FileName = output;
    ASSERT_TRUE(TOutputReader(data, paged).ReadOutputFile());
    ASSERT_EQ(data.Rows.size(), 201u);
    for (std::size_t i = 0; i < data.Rows.size(); ++i)
        EXPECT_NEAR(static_cast<double>(data.Rows[i].X()), i * 1E-5, 1E-12) << i;
    EXPECT_EQ(data.Titles, (std::vector<std::string>{"time", "v(2)", "v(1)"}));
    EXPECT_NEAR(static_cast<double>(RowAt(1E-3).Y(1)), 1 - std::exp(-1.0), 5E-3);

    // The same file without paging: reading stops after the first page, and the rows of the
    // previous read are replaced, not added to.
    paged.PrintInPages = false;
    ASSERT_TRUE(TOutputReader(data, paged).ReadOutputFile());
    EXPECT_LT(data.Rows.size(), 201u);
}

} // namespace
} // namespace tervan
