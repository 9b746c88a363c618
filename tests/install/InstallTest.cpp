/*
 * Installs the build tree with cmake and packs it with cpack, each into a temporary directory,
 * then runs the command-line program from the result. Every step is a child process started
 * through Run, which keeps only the latest output, so Out and Err must be read before the next
 * call. The build has to be finished beforehand, and the validators, man and the Debian tools must
 * be present on the machine.
 */
#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tervan {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The build tree holds the program directory bin/.
std::string BuildDir() {
    // parent_path drops the last component, so "/b/bin" gives "/b". This relies on ProgramDir
    // having no trailing slash: "/b/bin/" would give "/b/bin".
    return fs::path(test::ProgramDir()).parent_path().string();
}

class InstallTest : public ::testing::Test {
protected:
    // The first element of args is the program and the rest are its arguments, so args must not be
    // empty. It is taken by value, which lets the erase leave the caller's list alone.
    int Run(std::vector<std::string> args, const std::vector<std::string>& env = {}) {
        const std::string program = args.front();
        args.erase(args.begin());
        last = test::RunProgram(program, args, {}, env);
        return last.exitCode;
    }
    std::string Out() const { return last.out; }
    std::string Err() const { return last.err; }

    // Runs an installed tervan-cli as a new user of that install would: a
    // home of its own, the install's bin/ first on PATH.
    int RunInstalledCli(const std::string& prefix, std::vector<std::string> args) {
        // getenv gives null when PATH is unset, hence the fallback below. The inherited path stays
        // behind the install's bin/, so tools that the install does not carry can still be found.
        const char* path = std::getenv("PATH");
        // The program is named by its full path, so PATH affects only what it starts itself.
        args.insert(args.begin(), prefix + "/bin/tervan-cli");
        return Run(args, {"XDG_DATA_HOME=" + dir.File("home"),
                          "PATH=" + prefix + "/bin:" + (path ? path : "/usr/bin:/bin")});
    }

    test::TempDir dir;
    test::ProcessResult last;
};

TEST_F(InstallTest, InstallPutsEverythingInPlaceAndTheProgramsRunFromThere) {
    const std::string prefix = dir.File("prefix");
    // Nothing later makes sense without an install, so this stops the test. The file checks that
    // follow do not, and one run lists every missing file.
    ASSERT_EQ(Run({"cmake", "--install", BuildDir(), "--prefix", prefix}), 0) << Err();
    for (const char* file : {
             "bin/tervan",
             "bin/tervan-cli",
             "bin/tervan-draw",
             "bin/divuz-ngspice",
             "share/tervan/DODADUDO.INI",
             "share/tervan/NGSPICE.HDR",
             "share/tervan/zethelp.hlp",
             "share/tervan/examples/rc-lowpass.gef",
             "share/applications/tervan.desktop",
             "share/mime/packages/tervan.xml",
             "share/icons/hicolor/16x16/apps/tervan.png",
             "share/icons/hicolor/48x48/apps/tervan.png",
             "share/icons/hicolor/128x128/apps/tervan.png",
             "share/icons/hicolor/32x32/mimetypes/application-x-tervan-design.png",
             "share/man/man1/tervan.1",
             "share/man/man1/tervan-cli.1",
         }) {
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    }
    EXPECT_EQ(Run({"desktop-file-validate", prefix + "/share/applications/tervan.desktop"}), 0)
        << Out() << Err();
    EXPECT_EQ(Run({"xmllint", "--noout", prefix + "/share/mime/packages/tervan.xml"}), 0) << Err();
    // The -l option makes man render this very file instead of searching the manual path. The
    // rendered text is what the next check reads through Out.
    EXPECT_EQ(Run({"man", "--warnings", "-l", "-Tutf8", prefix + "/share/man/man1/tervan-cli.1"}),
              0)
        << Err();
    EXPECT_THAT(Out(), HasSubstr("tervan-cli"));

    // A first run fills the user's program directory from the install and
    // simulates a shipped example with the installed simulator adapter.
    const std::string design = dir.Write(
        "rc-lowpass.gef", test::TempDir::Read(prefix + "/share/tervan/examples/rc-lowpass.gef"));
    // Runs on a copy in the temporary directory, with the data home there too, so neither the
    // install nor the real user's files are touched.
    ASSERT_EQ(RunInstalledCli(prefix, {"simulate", design}), 0) << Err();
    EXPECT_THAT(Out(), HasSubstr("FREQ\tVDB(4)"));
    EXPECT_TRUE(fs::is_regular_file(dir.File("home/tervan/DODADUDO.INI")));
}

TEST_F(InstallTest, TheDebianPackageNamesItsDependenciesAndRunsUnpacked) {
    const std::string out = dir.File("package");
    // The package is built from the configuration in the build tree, but -B sends the result to
    // the temporary directory.
    ASSERT_EQ(Run({"cpack", "-G", "DEB", "-B", out, "--config", BuildDir() + "/CPackConfig.cmake"}),
              0)
        << Out() << Err();
    std::string deb;
    // The package's file name is not spelled out here, so it is found by its extension. The
    // iterator does not enter subdirectories, and deb stays empty if nothing matches.
    for (const auto& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".deb")
            deb = entry.path().string();
    ASSERT_FALSE(deb.empty());

    ASSERT_EQ(Run({"dpkg-deb", "-f", deb, "Package", "Depends"}), 0) << Err();
    EXPECT_THAT(Out(), HasSubstr("Package: tervan"));
    for (const char* dependency :
         {"libqt6widgets6", "libqt6printsupport6", "qt6-qpa-plugins", "ngspice"})
        EXPECT_THAT(Out(), HasSubstr(dependency));

    const std::string root = dir.File("root");
    // The -x option only unpacks the files: it installs nothing, runs no package scripts and needs
    // no root rights.
    ASSERT_EQ(Run({"dpkg-deb", "-x", deb, root}), 0) << Err();
    EXPECT_TRUE(fs::is_regular_file(root + "/usr/share/applications/tervan.desktop"));
    EXPECT_TRUE(fs::is_regular_file(root + "/usr/share/tervan/zethelp.hlp"));
    const std::string design = dir.Write(
        "divider.gef", test::TempDir::Read(root + "/usr/share/tervan/examples/diode-sweep.gef"));
    // The package places its files under /usr, so the prefix is the unpacked root plus "/usr".
    ASSERT_EQ(RunInstalledCli(root + "/usr", {"netlist", design}), 0) << Err();
    // The netlist lands beside the design and takes its base name, so divider.gef gives
    // divider.INP even though the example was called diode-sweep.
    EXPECT_THAT(test::TempDir::Read(dir.File("divider.INP")), HasSubstr(".DC"));
}

} // namespace
} // namespace tervan
