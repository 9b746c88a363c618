/*
 * Runs the built command line program as a child process on output files written to a temporary
 * directory, and compares exit code, stdout and stderr with exact text. The cases go from the
 * default header settings, through a header file written by WriteHeaderFile and passed by option,
 * to input that cannot be read. Each test has its own directory, so no file carries over between
 * them.
 */
#include "shell/HeaderFile.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

test::ProcessResult Cli(const std::vector<std::string>& args) {
    return test::RunProgram(test::BuiltProgram("tervan-cli"), args);
}

// A table as divuz-ngspice writes it, with its messages after it.
constexpr const char* kAdapterOutput =
    "****     TRANSIENT ANALYSIS\n"
    "TIME                    V(2)                    I(V1)\n"
    "\n"
    "   0.000000000000000e+00   1.5e+00  -2.000000000000001e-03\n"
    "   1.000000000000000e-04   0.1234567890123456  7\n"
    "\n"
    "****     SIMULATOR MESSAGES\n";

// Numbers come out with 15 significant digits and no trailing zeros: -2.000000000000001e-03 has 16
// digits and prints as -0.002, while 0.1234567890123456 rounds up to 0.123456789012346. The blank
// line and the message heading after the rows must not reach the output.
TEST(ReadOutputCliTest, PrintsTheTableByTheSettingsHeaderFile) {
    test::TempDir dir;
    const std::string file = dir.Write("run.out", kAdapterOutput);
    test::ProcessResult r = Cli({"read-output", file});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "TIME\tV(2)\tI(V1)\n"
                     "0\t1.5\t-0.002\n"
                     "0.0001\t0.123456789012346\t7\n");
}

TEST(ReadOutputCliTest, OtherHeaderFileAndCsv) {
    test::TempDir dir;
    THeaderInfo header;
    header.HeaderLayout = "Index\\TITLES\r\n---\\VAR";
    // Dropping the first column removes both the title Index and the values 0 and 1. The rows then
    // hold two values, so the title v(1), which has no value, is not printed either.
    header.SkipFirstColumn = true;
    const std::string hdr = dir.File("native.hdr");
    ASSERT_TRUE(WriteHeaderFile(header, hdr));
    const std::string file = dir.Write("native.out", "Index   time   \"a\" b   v(1)\n"
                                                     "--------\n"
                                                     "0\t0.000000e+00\t1.0e+00\t\n"
                                                     "1\t1.000000e-05\t2.5e-01\t\n");
    // In CSV a quote inside a title is doubled and the whole title quoted, so "a" b becomes """a""
    // b"; the numbers stay bare.
    test::ProcessResult r = Cli({"read-output", file, "--header", hdr, "--csv"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "\"time\",\"\"\"a\"\" b\"\n"
                     "0,1\n"
                     "1e-05,0.25\n");
}

TEST(ReadOutputCliTest, FailuresGoToStderr) {
    test::TempDir dir;
    const std::string file = dir.Write("text.out", "no table in here\n");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    // A file that cannot be read or holds no table gives status 1 and a message on stderr, with
    // stdout left empty. A missing header file fails the same way even though the output file
    // exists.
    const Case cases[] = {
        {{"read-output", file}, 1, "tervan-cli: no table found in " + file + "\n"},
        {{"read-output", dir.File("missing.out")}, 1, "IO Error: File not found.\n"},
        {{"read-output", file, "--header", dir.File("missing.hdr")},
         1,
         "IO Error: File not found.\n"},
    };
    for (const Case& c : cases) {
        test::ProcessResult r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[1];
        EXPECT_EQ(r.err, c.err) << c.args[1];
        EXPECT_EQ(r.out, "") << c.args[1];
    }
    // Wrong usage has its own status, 2: no file name, an option without its value, and an unknown
    // option.
    EXPECT_EQ(Cli({"read-output"}).exitCode, 2);
    EXPECT_EQ(Cli({"read-output", file, "--header"}).exitCode, 2);
    EXPECT_EQ(Cli({"read-output", file, "--bogus"}).exitCode, 2);
}

} // namespace
} // namespace tervan
