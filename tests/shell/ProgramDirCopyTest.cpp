#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tervan::test {
namespace {

// The build's copy of the shipped program directory into bin/, run as the
// build runs it.
class ProgramDirCopyTest : public ::testing::Test {
protected:
    void Copy() {
        const ProcessResult r = RunProgram(
            TERVAN_CMAKE_COMMAND, {"-DSOURCE=" + dir.File("share"), "-DDEST=" + dir.File("bin"),
                                   "-DRECORD=" + dir.File("record.txt"), "-P", TERVAN_COPY_SCRIPT});
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    }
    std::string Bin(const std::string& name) { return TempDir::Read(dir.File("bin/" + name)); }
    TempDir dir;
};

TEST_F(ProgramDirCopyTest, UserChangesSurviveAndShippedChangesArrive) {
    dir.Write("share/DODADUDO.INI", "[MAIN]\nANGLE=45\n");
    dir.Write("share/NGSPICE.HDR", "header 1");
    dir.Write("share/examples/amp.gef", "amp 1");
    Copy();
    EXPECT_EQ(Bin("DODADUDO.INI"), "[MAIN]\nANGLE=45\n");
    EXPECT_EQ(Bin("examples/amp.gef"), "amp 1");

    // The program writes a setting; the user edits an example.
    dir.Write("bin/DODADUDO.INI", "[MAIN]\nANGLE=90\n");
    dir.Write("bin/examples/amp.gef", "my amp");
    Copy();
    EXPECT_EQ(Bin("DODADUDO.INI"), "[MAIN]\nANGLE=90\n");
    EXPECT_EQ(Bin("examples/amp.gef"), "my amp");

    // New shipped versions: the untouched header file takes its new
    // version, the changed files stay the user's; a deleted file returns.
    dir.Write("share/DODADUDO.INI", "[MAIN]\nANGLE=30\n");
    dir.Write("share/NGSPICE.HDR", "header 2");
    dir.Write("share/new.lib", "new");
    std::filesystem::remove(dir.File("bin/examples/amp.gef"));
    Copy();
    EXPECT_EQ(Bin("DODADUDO.INI"), "[MAIN]\nANGLE=90\n");
    EXPECT_EQ(Bin("NGSPICE.HDR"), "header 2");
    EXPECT_EQ(Bin("new.lib"), "new");
    EXPECT_EQ(Bin("examples/amp.gef"), "amp 1");
}

TEST_F(ProgramDirCopyTest, AnEarlierCopyWithoutARecordCountsAsCopiedWhenEqual) {
    dir.Write("share/same.lib", "same");
    dir.Write("share/DODADUDO.INI", "shipped");
    dir.Write("bin/same.lib", "same");
    dir.Write("bin/DODADUDO.INI", "the user's");
    Copy();
    EXPECT_EQ(Bin("DODADUDO.INI"), "the user's");
    dir.Write("share/same.lib", "updated");
    dir.Write("share/DODADUDO.INI", "shipped 2");
    Copy();
    EXPECT_EQ(Bin("same.lib"), "updated");
    EXPECT_EQ(Bin("DODADUDO.INI"), "the user's");
}

} // namespace
} // namespace tervan::test
