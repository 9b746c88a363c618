// tervan-cli export: the editor's export drawing of a design, offscreen.
#include "tests/cli/CliRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace tervan::test {
namespace {

// Reads in binary mode so the signature is compared unchanged; a file that can't be opened gives
// an empty string, which fails the checks.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ExportCliTest, DrawsTheDesignAsPdfSvgOrPng) {
    TempDir dir;
    const std::string design = ProgramDir() + "/examples/rc-lowpass.gef";
    struct Case {
        const char* name;
        const char* start;
    };
    // The command gets no format option, so the file extension alone tells the cases apart. Each
    // case names the bytes its format starts with; the \x89 escape ends before P, which is no hex
    // digit.
    const Case cases[] = {{"rc.pdf", "%PDF-"}, {"rc.svg", "<?xml"}, {"rc.png", "\x89PNG"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult r = RunCli({"export", design, dir.File(c.name)});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(Bytes(dir.File(c.name)).starts_with(c.start));
    }
    // The SVG holds the symbols as lines and the labels as text.
    const std::string svg = Bytes(dir.File("rc.svg"));
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("<text"), std::string::npos);
    EXPECT_NE(svg.find("R1"), std::string::npos);
}

// Wrong usage, here a missing output name or an unsupported extension, exits with 2. A design that
// can't be opened exits with 1, prints a message and creates no output file.
TEST(ExportCliTest, FailuresSayWhatAndLeaveNoFile) {
    TempDir dir;
    EXPECT_EQ(RunCli({"export", "a.gef"}).exitCode, 2);
    EXPECT_EQ(RunCli({"export", "a.gef", dir.File("a.txt")}).exitCode, 2);
    CliResult r = RunCli({"export", dir.File("missing.gef"), dir.File("a.pdf")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("File open error"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("a.pdf")));
}

} // namespace
} // namespace tervan::test
