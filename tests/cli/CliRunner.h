#pragma once

#include <string>
#include <vector>

namespace tervan::test {

// What one run of tervan-cli gave.
struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the built tervan-cli (next to the test executables) with the arguments,
// without a shell, and collects its exit code and both output streams.
CliResult RunCli(const std::vector<std::string>& args);

} // namespace tervan::test
