/*
 * Runs the whole chain from a design file to the printed table with the real simulator, and skips
 * each test where ngspice is not on the path. The fixture copies the example design into a
 * temporary directory, because the program writes its netlist and output next to the design. The
 * tests then look at the exit code and both streams as well as at the files left behind.
 */
#include "platform/Environment.h"
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

bool HaveNgspice() {
    for (const std::string& dir : PathDirectories()) {
        if (IsRegularFile(JoinPath(dir, "ngspice")))
            return true;
    }
    return false;
}

// The shipped RC example in a directory of its own, simulated with the
// shipped settings: divuz-ngspice and NGSPICE.HDR.
class SimulateCliTest : public ::testing::Test {
protected:
    // A skip in SetUp also keeps the test body from running, so the tests may take for granted
    // that design is set.
    void SetUp() override {
        if (!HaveNgspice())
            GTEST_SKIP() << "ngspice is not installed";
        design = dir.Write("rc.gef",
                           test::TempDir::Read(test::ProgramDir() + "/examples/rc-lowpass.gef"));
    }
    // The arguments are taken by value because the command name is put in front of them.
    test::ProcessResult Simulate(std::vector<std::string> args) {
        args.insert(args.begin(), "simulate");
        return test::RunProgram(test::BuiltProgram("tervan-cli"), args);
    }
    std::size_t Lines(const std::string& text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    }

    test::TempDir dir;
    std::string design;
};

TEST_F(SimulateCliTest, PrintsTheTableAndLeavesTheFilesNextToTheDesign) {
    test::ProcessResult r = Simulate({design});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // 20 points a decade from 10 Hz to 100 kHz, and the titles.
    EXPECT_TRUE(r.out.starts_with("FREQ\tVDB(")) << r.out;
    // Four decades of 20 points make 80 steps and so 81 rows; with the title line that is 82 line
    // ends.
    EXPECT_EQ(Lines(r.out), 82u);
    EXPECT_TRUE(r.out.find("\n10\t") != std::string::npos);
    EXPECT_TRUE(IsRegularFile(dir.File("rc.INP")));
    EXPECT_NE(test::TempDir::Read(dir.File("rc.OUT")).find("****     AC ANALYSIS"),
              std::string::npos);

    // With a file name after --csv the table goes to that file and stdout stays empty. The second
    // run also has to cope with the files that the first one left.
    r = Simulate({design, "--csv", dir.File("table.csv")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const std::string csv = test::TempDir::Read(dir.File("table.csv"));
    EXPECT_TRUE(csv.starts_with("\"FREQ\",\"VDB(")) << csv;
    EXPECT_EQ(Lines(csv), 82u);
}

TEST_F(SimulateCliTest, ANetlistErrorIsReported) {
    // The capacitor's value becomes a word that ngspice takes for a model
    // that does not exist; an old output must not pass for the result.
    std::string bytes = test::TempDir::Read(design);
    // The literal is split because a hex escape takes in all hex digits after it: unsplit, \x00
    // would swallow the 159, and below the ABCD. The explicit length 6 keeps the NUL byte in the
    // string. Both values have six bytes, so the file keeps its size.
    const std::string value("\x04\x00"
                            "159N",
                            6);
    // Has to stop the test here, since replace throws when given npos as its position.
    ASSERT_NE(bytes.find(value), std::string::npos);
    bytes.replace(bytes.find(value), value.size(),
                  std::string("\x04\x00"
                              "ABCD",
                              6));
    dir.Write("rc.gef", bytes);
    // This old file holds a readable table, so a program that ignored the simulator's failure
    // would print it. The checks below want an empty stdout and the new error text in rc.OUT.
    dir.Write("rc.OUT", "****     AC ANALYSIS\nFREQ  V(1)\n\n1  2\n");
    test::ProcessResult r = Simulate({design});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "divuz-ngspice: ngspice: Error on line 4 or its substitute: c1 4 0 abcd\n"
                     "tervan-cli: the simulator ended with status 1\n");
    EXPECT_NE(test::TempDir::Read(dir.File("rc.OUT")).find("Error on line 4"), std::string::npos);
}

// A design that can't be opened gives status 1 with a message, while a missing argument or option
// value gives 2.
TEST_F(SimulateCliTest, OtherFailures) {
    test::ProcessResult r = Simulate({dir.File("missing.gef")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err, "");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Simulate({}).exitCode, 2);
    EXPECT_EQ(Simulate({design, "--csv"}).exitCode, 2);
}

} // namespace
} // namespace tervan
