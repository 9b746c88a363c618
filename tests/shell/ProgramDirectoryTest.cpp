/*
 * DetermineProgramDir is given an optional command-line directory and three candidates: the
 * executable's, the user's and the installed one. The tests follow its order of choice: the
 * option, then the executable's directory if it holds DODADUDO.INI, then the user's, which is
 * filled from the installed one. Each result ends with a slash.
 */
#include "shell/ProgramDirectory.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace tervan {
namespace {

TEST(ProgramDirectoryTest, OptionWinsAndIsMadeAbsolute) {
    test::TempDir exe;
    exe.Write("DODADUDO.INI", "");
    EXPECT_EQ(DetermineProgramDir(std::string("/opt/x"), {exe.Path(), "/nowhere", ""}), "/opt/x/");
    // The middle of the result depends on the working directory, so only its two ends are checked.
    std::string relative = DetermineProgramDir(std::string("rel"), {exe.Path(), "/nowhere", ""});
    EXPECT_EQ(relative.front(), '/');
    EXPECT_TRUE(relative.ends_with("/rel/"));
}

TEST(ProgramDirectoryTest, ExecutableDirectoryWhenItHoldsTheSettings) {
    test::TempDir exe;
    test::TempDir user;
    exe.Write("DODADUDO.INI", "[MAIN]");
    EXPECT_EQ(DetermineProgramDir(std::nullopt, {exe.Path(), user.Path(), ""}), exe.Path() + "/");
    EXPECT_EQ(test::TempDir::Read(user.File("DODADUDO.INI")), ""); // nothing copied
}

TEST(ProgramDirectoryTest, UserDirectoryIsFilledOnceFromTheInstalledOne) {
    test::TempDir exe;
    test::TempDir share;
    test::TempDir home;
    share.Write("DODADUDO.INI", "installed");
    share.Write("models/diodes.lib", "D");
    // The user directory does not exist yet, so the call has to create it as well as the models
    // subdirectory.
    const ProgramDirCandidates where{exe.Path(), home.File("data/tervan"), share.Path()};
    EXPECT_EQ(DetermineProgramDir(std::nullopt, where), home.File("data/tervan") + "/");
    EXPECT_EQ(test::TempDir::Read(home.File("data/tervan/DODADUDO.INI")), "installed");
    EXPECT_EQ(test::TempDir::Read(home.File("data/tervan/models/diodes.lib")), "D");

    // The user's own settings are never overwritten.
    home.Write("data/tervan/DODADUDO.INI", "mine");
    share.Write("new.lib", "N");
    DetermineProgramDir(std::nullopt, where);
    EXPECT_EQ(test::TempDir::Read(home.File("data/tervan/DODADUDO.INI")), "mine");
    // The user directory is already set up, so nothing more is copied; an arrived file would read
    // "N".
    EXPECT_EQ(test::TempDir::Read(home.File("data/tervan/new.lib")), "");
}

TEST(ProgramDirectoryTest, MissingInstalledDirectoryIsSkipped) {
    test::TempDir exe;
    test::TempDir home;
    EXPECT_EQ(DetermineProgramDir(std::nullopt, {exe.Path(), home.Path(), "/no/such/share"}),
              home.Path() + "/");
}

} // namespace
} // namespace tervan
