// Every reader takes only regular files: a device or a FIFO given as input is
// refused at once with its message, where reading it would never end or
// block.

#include "tests/cli/CliRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tervan {
namespace {

TEST(DeviceInputTest, CommandsRefuseDevicesAndFifos) {
    test::TempDir dir;
    const std::string fifo = dir.File("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& input : {std::string("/dev/zero"), fifo}) {
        for (const char* command : {"design", "netlist", "header", "read-output"}) {
            std::vector<std::string> args = {command, input};
            if (std::string(command) == "netlist")
                args.insert(args.end(), {"-o", dir.File("out.inp")});
            test::CliResult r = test::RunCli(args);
            EXPECT_NE(r.exitCode, 0) << command << " " << input;
            EXPECT_NE(r.err, "") << command << " " << input;
        }
        test::ProcessResult r =
            test::RunProgram(test::BuiltProgram("divuz-ngspice"), {input, dir.File("out.out")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find("cannot read " + input + ": Not a regular file"), std::string::npos)
            << r.err;
    }
}

} // namespace
} // namespace tervan
