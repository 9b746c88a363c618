/*
 * Runs a child program directly, without a shell, and tells whether a process has ended.
 * RunProgram sends both output streams to files in a temporary directory instead of pipes, so a
 * child with much output cannot block on a full pipe while the parent sits in waitpid. The files
 * are read after the child has ended and go away with the directory on return.
 */
#include "tests/support/ProcessRunner.h"

#include "tests/support/TempDir.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tervan::test {

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir, const std::vector<std::string>& extraEnv) {
    TempDir streams;
    const std::string out = streams.File("out");
    const std::string err = streams.File("err");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its input sees the end of file at once instead of waiting for a
    // terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!workDir.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    std::vector<std::string> all = {program};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers refer into the strings of all, which must not change until the spawn.
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        env.emplace_back(*e);
    for (const std::string& extra : extraEnv) {
        // The name keeps its "=", so "A=2" replaces "A=1" but leaves "AB=3" alone.
        std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
        env.push_back(extra);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ProcessResult result;
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return result;
    int status = 0;
    // A signal can interrupt the wait; only then is it tried again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return result;
    }
    // After a death by signal exitCode stays -1, but the output is still collected.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    result.out = TempDir::Read(out);
    result.err = TempDir::Read(err);
    return result;
}

std::string BuiltProgram(const std::string& name) {
    return ProgramDir() + "/" + name;
}

bool ProcessGone(int pid) {
    if (::kill(pid, 0) != 0)
        return true;
    // Read through the stream, which turns a failed read into a failed
    // extraction; the process name in brackets may hold spaces.
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return true;
    // The last bracket is sought since the name may hold brackets too: in "12 (a) b) Z 1" the
    // state is two characters after the second one.
    const std::size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

} // namespace tervan::test
