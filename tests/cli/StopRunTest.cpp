// Stopping a simulation run: tervan-cli simulate stopped by a signal, and the
// adapter killed outright, leave no simulator running and no temporary
// directory behind. A stand-in ngspice on PATH notes its pid and sleeps.

#include "tests/support/ProcessRunner.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tervan {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Waits up to a minute (the runs are slow under the sanitizers) for a condition.
bool Eventually(const std::function<bool()>& condition) {
    // 6000 sleeps of 10 ms make the minute; a condition that holds earlier ends the wait at once.
    // The condition is called many times, so it must bear repeating.
    for (int i = 0; i < 6000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(10ms);
    }
    // One more look after the last sleep, so a change during that sleep still counts.
    return condition();
}

class StopRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dir.File("bin"));
        // The runs get a temporary directory of their own, so whatever is left in it at the end
        // comes from them.
        fs::create_directory(dir.File("tmp"));
        // The pid is written to a side file and then renamed, so a reader finds either no pid file
        // or a complete one. exec turns the shell into sleep under the same pid, so the noted pid
        // is the process to watch. Its 600 seconds far outlast the minute of Eventually, so it
        // cannot pass a test by ending on its own.
        const std::string fake =
            dir.Write("bin/ngspice", "#!/bin/sh\necho $$ > " + dir.File("ngspice.pid") +
                                         ".new\nmv " + dir.File("ngspice.pid") + ".new " +
                                         dir.File("ngspice.pid") + "\nexec sleep 600\n");
        // The search along PATH runs only files with the execute bit.
        chmod(fake.c_str(), 0755);
        design = dir.Write("rc.gef",
                           test::TempDir::Read(test::ProgramDir() + "/examples/rc-lowpass.gef"));
        netlist = dir.Write("net.cir", "* net\nR1 1 0 1k\nV1 1 0 1\n.DC V1 0 1 1\n"
                                       ".PRINT DC V(1)\n.END\n");
    }

    // Starts a program with the stand-in ngspice first on PATH and the
    // temporary directory of the test.
    pid_t Start(const std::string& program, const std::vector<std::string>& args) {
        std::vector<std::string> env = {"PATH=" + dir.File("bin") + ":" + std::getenv("PATH"),
                                        "TMPDIR=" + dir.File("tmp"), "TEMP=" + dir.File("tmp")};
        // The inherited values of the three variables are dropped, because with two entries of one
        // name it would be open which of them the program sees.
        for (char** e = environ; *e != nullptr; ++e) {
            std::string entry = *e;
            if (!entry.starts_with("PATH=") && !entry.starts_with("TMPDIR=") &&
                !entry.starts_with("TEMP="))
                env.push_back(entry);
        }
        std::vector<std::string> argv = args;
        argv.insert(argv.begin(), program);
        // posix_spawn takes null-terminated arrays of writable pointers. These point into the
        // strings of argv and env, so neither vector may change before the spawn.
        std::vector<char*> a;
        for (std::string& s : argv)
            a.push_back(s.data());
        a.push_back(nullptr);
        std::vector<char*> e;
        for (std::string& s : env)
            e.push_back(s.data());
        e.push_back(nullptr);
        pid_t pid = 0;
        // The program is started by its path, without a search. The child belongs to the caller,
        // who has to reap it with waitpid.
        EXPECT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, a.data(), e.data()), 0);
        return pid;
    }

    pid_t Ngspice() {
        pid_t pid = 0;
        // atoi gives 0 for empty text, so the wait goes on until a real pid is there. If none
        // comes within the minute the result is not positive, which callers check before they use
        // it.
        Eventually([&] {
            pid = std::atoi(test::TempDir::Read(dir.File("ngspice.pid")).c_str());
            return pid > 0;
        });
        return pid;
    }

    bool ScratchGone() {
        // The directory may be removed a little after the process has died, hence the wait.
        return Eventually([&] { return fs::is_empty(dir.File("tmp")); });
    }

    test::TempDir dir;
    std::string design;
    std::string netlist;
};

TEST_F(StopRunTest, ASignalToTheCliStopsTheSimulatorAndEndsTheCliByIt) {
    for (int sig : {SIGINT, SIGTERM}) {
        // Without this the second round would read the pid of the first round's simulator.
        fs::remove(dir.File("ngspice.pid"));
        pid_t cli = Start(test::BuiltProgram("tervan-cli"), {"simulate", design});
        pid_t ngspice = Ngspice();
        ASSERT_GT(ngspice, 0) << "the simulator never started";
        // The signal is sent once the simulator is known to run, so it hits the middle of a run
        // and not its start.
        kill(cli, sig);
        int status = 0;
        waitpid(cli, &status, 0);
        // The CLI must die by the signal itself; an ordinary exit with some error code does not
        // satisfy WIFSIGNALED.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_TRUE(Eventually([&] { return test::ProcessGone(ngspice); })) << "ngspice still runs";
        EXPECT_TRUE(ScratchGone()) << "a temporary directory was left";
    }
}

TEST_F(StopRunTest, KillingTheAdapterKillsNgspiceAndRemovesItsDirectory) {
    pid_t adapter = Start(test::BuiltProgram("divuz-ngspice"), {netlist, dir.File("net.out")});
    pid_t ngspice = Ngspice();
    ASSERT_GT(ngspice, 0) << "ngspice never started";
    // SIGKILL cannot be caught, so the adapter has no chance to clean up: stopping ngspice and
    // removing the directory must happen outside it.
    kill(adapter, SIGKILL);
    int status = 0;
    waitpid(adapter, &status, 0);
    EXPECT_TRUE(Eventually([&] { return test::ProcessGone(ngspice); })) << "ngspice still runs";
    EXPECT_TRUE(ScratchGone()) << "the temporary directory was left";
}

TEST_F(StopRunTest, KillingTheCliKillsTheWholeRun) {
    pid_t cli = Start(test::BuiltProgram("tervan-cli"), {"simulate", design});
    pid_t ngspice = Ngspice();
    ASSERT_GT(ngspice, 0) << "the simulator never started";
    // The same holds one level up: the CLI gets no chance to pass the signal on or to tidy up.
    kill(cli, SIGKILL);
    int status = 0;
    waitpid(cli, &status, 0);
    EXPECT_TRUE(Eventually([&] { return test::ProcessGone(ngspice); })) << "ngspice still runs";
    EXPECT_TRUE(ScratchGone()) << "a temporary directory was left";
}

} // namespace
} // namespace tervan
