/*
 * The constructor changes the working directory and PATH for the whole process, and the destructor
 * puts the remembered values back, so objects must end in reverse order of creation.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace tervan::test {

// Sets the working directory and PATH for one test and restores both.
class ScopedProcessState {
public:
    ScopedProcessState(const std::string& cwd, const std::string& path)
        : cwd_(std::filesystem::current_path()),
          path_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
        // Throws if the directory does not exist, so it must be created first.
        std::filesystem::current_path(cwd);
        setenv("PATH", path.c_str(), 1);
    }
    ~ScopedProcessState() {
        std::filesystem::current_path(cwd_);
        setenv("PATH", path_.c_str(), 1);
    }
    // A copy would restore the old state a second time, possibly too early.
    ScopedProcessState(const ScopedProcessState&) = delete;
    ScopedProcessState& operator=(const ScopedProcessState&) = delete;

private:
    std::filesystem::path cwd_;
    std::string path_;
};

} // namespace tervan::test
