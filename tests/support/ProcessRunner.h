#pragma once

#include <string>
#include <vector>

namespace tervan::test {

struct ProcessResult {
    int exitCode = -1; // -1 when it could not be started or ended by a signal
    std::string out;
    std::string err;
};

// Runs a program (a name without "/" is looked up along PATH) with arguments
// (no shell), optionally in another working
// directory and with extra environment entries ("NAME=value"), and collects
// its exit code and both output streams.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& workDir = {},
                         const std::vector<std::string>& extraEnv = {});

// A program built next to the tests (the built program directory).
std::string BuiltProgram(const std::string& name);

// Whether a process has ended: gone, or a zombie nobody has reaped yet. A
// process may vanish between the check and the read of its /proc entry, so
// a failed read counts as gone rather than as an error.
bool ProcessGone(int pid);

} // namespace tervan::test
