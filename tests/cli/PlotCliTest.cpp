/*
 * Runs the plot command on a small simulator table and checks the image files it writes. Sizes are
 * read from the files themselves, and the failure cases check exit codes, messages and that no
 * image is left.
 */
#include "tests/cli/CliRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tervan::test {
namespace {

// Two voltages over three time points, enough for each graph to have a line.
const char* const kTable = "****     TRANSIENT ANALYSIS\n"
                           "TIME  V(2)  V(3)\n\n"
                           "0  0  1\n1e-3  1  0\n2e-3  0  1\n";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads four bytes, the highest first: 00 00 02 80 gives 2 * 256 + 128 = 640. The cast keeps bytes
// from 0x80 up from being sign-extended. The caller makes sure that at + 4 is within the string.
std::uint32_t BigEndian(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

TEST(PlotCliTest, DrawsTheGraphsIntoAPngOrAnSvgFile) {
    TempDir dir;
    const std::string table = dir.Write("run.out", kTable);
    CliResult r = RunCli({"plot", table, dir.File("run.png"), "--size", "640x400"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::string png = Bytes(dir.File("run.png"));
    // The height ends at byte 23, so the size is asserted before BigEndian reads there.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian(png, 16), 640u); // the IHDR chunk's width and height
    EXPECT_EQ(BigEndian(png, 20), 400u);

    // Without --size the drawing is 800 by 500, as the viewBox shows.
    r = RunCli({"plot", table, dir.File("run.svg"), "--log"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string svg = Bytes(dir.File("run.svg"));
    EXPECT_NE(svg.find("viewBox=\"0 0 800 500\""), std::string::npos);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    // An image element would mean a bitmap embedded in the SVG instead of drawn lines.
    EXPECT_EQ(svg.find("<image"), std::string::npos);
}

TEST(PlotCliTest, FailuresSayWhatAndLeaveNoFile) {
    TempDir dir;
    const std::string table = dir.Write("run.out", kTable);
    EXPECT_EQ(RunCli({"plot", table}).exitCode, 2);
    EXPECT_EQ(RunCli({"plot", table, dir.File("a.png"), "--size", "big"}).exitCode, 2);

    CliResult r = RunCli({"plot", dir.File("missing.out"), dir.File("a.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("File not found"), std::string::npos) << r.err;

    // The file can be read but holds no table, which is a failure of the run (1), not of the usage
    // (2).
    r = RunCli({"plot", dir.Write("text.out", "no table here\n"), dir.File("a.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err, "");

    r = RunCli({"plot", table, dir.File("no/such/dir/a.png")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("IO Error"), std::string::npos) << r.err;
    // Covers the earlier runs too, as three of them named this same a.png as their output.
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.png")));
}

} // namespace
} // namespace tervan::test
