/*
 * Gives each test a directory of its own, with helpers to write and read files in it, and finds
 * the source and program directories.
 */
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace tervan::test {

TempDir::TempDir() {
    std::string base = std::filesystem::temp_directory_path().string() + "/tervan-test-XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> name(base.begin(), base.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary directory");
    path_ = name.data();
}

TempDir::~TempDir() {
    // With an error code remove_all reports a failure there rather than throwing out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const {
    return path_ + "/" + name;
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::string p = File(name);
    // A name such as "a/b.txt" gets its directory "a" made first.
    std::filesystem::create_directories(std::filesystem::path(p).parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    return p;
}

std::string TempDir::Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string SourceDir() {
    // The environment variable wins over the compiled-in default, even when it is set but empty.
    const char* v = std::getenv("TERVAN_SOURCE_DIR");
    return v != nullptr ? v : TERVAN_SOURCE_DIR_DEFAULT;
}

std::string ProgramDir() {
    const char* v = std::getenv("TERVAN_PROGRAM_DIR");
    return v != nullptr ? v : TERVAN_PROGRAM_DIR_DEFAULT;
}

} // namespace tervan::test
