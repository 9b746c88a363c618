#pragma once

#include "tests/support/ProcessRunner.h"

#include <string>
#include <vector>

namespace tervan::test {

using CliResult = ProcessResult;

// Runs the built tervan-cli (next to the test executables) with the arguments,
// without a shell, and collects its exit code and both output streams.
inline CliResult RunCli(const std::vector<std::string>& args) {
    return RunProgram(BuiltProgram("tervan-cli"), args);
}

} // namespace tervan::test
