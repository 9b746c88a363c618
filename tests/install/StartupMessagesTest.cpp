// What a new user meets when starting the program: one clear line instead of
// a crash without a display, and a word about where the files went when a
// copy already runs.

#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace tervan {
namespace {

using ::testing::HasSubstr;

TEST(StartupMessages, WithoutADisplayTheProgramSaysSoAndEndsWithOne) {
    struct Case {
        std::vector<std::string> env; // after clearing every display variable
        std::string line;
    };
    const Case cases[] = {
        {{},
         "tervan: no graphical display (DISPLAY is not set). Start Tervan on a desktop, or "
         "without a screen under Xvfb: xvfb-run tervan\n"},
        {{"DISPLAY=:7391"},
         "tervan: cannot reach the graphical display :7391. Start Tervan on a "
         "desktop, or without a screen under Xvfb: xvfb-run tervan\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"-u", "QT_QPA_PLATFORM", "-u", "DISPLAY",
                                         "-u", "WAYLAND_DISPLAY"};
        args.insert(args.end(), c.env.begin(), c.env.end());
        args.push_back(test::BuiltProgram("tervan"));
        const test::ProcessResult r = test::RunProgram("env", args);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err, c.line);
    }
}

TEST(StartupMessages, ASecondCopySaysItHandedItsFilesOver) {
    test::TempDir dir;
    const std::string runtime = dir.File("runtime");
    std::filesystem::create_directory(runtime);
    ::chmod(runtime.c_str(), 0700);
    const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime,
                                          "XDG_CACHE_HOME=" + dir.File("cache")};
    const std::string design =
        dir.Write("rc.gef", test::TempDir::Read(test::ProgramDir() + "/examples/rc-lowpass.gef"));

    // The first copy runs a few seconds (its debug grab ends it).
    std::vector<std::string> firstEnv = env;
    firstEnv.push_back("TERVAN_DEBUG_GRAB=" + dir.File("shot.png"));
    firstEnv.push_back("TERVAN_DEBUG_GRAB_DELAY=3000");
    test::ProcessResult first;
    std::thread running([&] {
        first = test::RunProgram(test::BuiltProgram("tervan"),
                                 {"--program-dir", test::ProgramDir()}, {}, firstEnv);
    });
    // Wait for its socket, then start the second copy with a file.
    bool up = false;
    for (int i = 0; i < 400 && !up; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const auto& e : std::filesystem::recursive_directory_iterator(
                 runtime, std::filesystem::directory_options::skip_permission_denied))
            up = up || e.is_socket();
    }
    ASSERT_TRUE(up);
    const test::ProcessResult second = test::RunProgram(
        test::BuiltProgram("tervan"), {"--program-dir", test::ProgramDir(), design}, {}, env);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "tervan: Tervan is already running; 1 file was handed to it to open.\n");
    running.join();
    EXPECT_EQ(first.exitCode, 0) << first.err;
}

} // namespace
} // namespace tervan
