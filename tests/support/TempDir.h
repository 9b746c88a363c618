#pragma once

#include <string>

namespace tervan::test {

// A fresh temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The directory, without a trailing "/".
    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const;
    // Writes a file (bytes as given) and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // The bytes of a file, empty when it cannot be read.
    static std::string Read(const std::string& path);

private:
    std::string path_;
};

// The source tree and the built program directory (set by the test runner).
std::string SourceDir();
std::string ProgramDir();

} // namespace tervan::test
