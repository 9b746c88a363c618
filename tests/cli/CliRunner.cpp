/*
 * Runs the command line program as a child process and returns its exit code and output. Both
 * streams go to files in a temporary directory, so neither can fill a pipe and block the child,
 * and they are read after it has ended.
 */
#include "tests/cli/CliRunner.h"

#include "tests/support/TempDir.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tervan::test {

CliResult RunCli(const std::vector<std::string>& args) {
    TempDir outDir;
    const std::string outPath = outDir.File("out");
    const std::string errPath = outDir.File("err");
    const std::string exe = ProgramDir() + "/tervan-cli";

    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    // The pointers refer to the strings in all, which must not change until the spawn; the list
    // has to end with a null.
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    CliResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = TempDir::Read(outPath);
    result.err = TempDir::Read(errPath);
    return result;
}

} // namespace tervan::test
