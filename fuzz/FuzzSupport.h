#pragma once

// What the fuzz targets share: a message sink that answers every box with its
// first button and counts them, and scratch files for the readers that take a
// path.

#include "platform/Environment.h"
#include "platform/MessageService.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace tervan::fuzz {

class QuietSink : public MessageSink {
public:
    MsgResult Show(const std::string&, const std::string&, MsgIcon, MsgButtons buttons) override {
        ++shown;
        return FirstButton(buttons);
    }
    int shown = 0;
};

// The sink every box of the run goes to.
inline QuietSink& InstallQuietSink() {
    static QuietSink quiet;
    SetMessageSink(&quiet);
    return quiet;
}

// Where the scratch files go: a memory file system where there is one. The
// savers sync every file and its directory to disk, which on a disk takes
// milliseconds and made the targets that save run a few hundred times a
// second; in memory a sync costs nothing.
inline std::string ScratchDirectory() {
    return IsDirectory("/dev/shm") ? "/dev/shm" : TempDirectory("/tmp");
}

// A scratch file that belongs to this process, so fuzzers run side by side
// (or with -jobs) never share one. Removed at exit.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
        : path_(JoinPath(ScratchDirectory(),
                         "tervan-fuzz-" + std::to_string(::getpid()) + "-" + name)) {}
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Replaces the file's contents; aborts when it cannot, as the run would test
// nothing.
inline void WriteScratch(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
        std::abort();
    std::fclose(f);
}

// The input as text.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Stops the run with the reason on stderr; libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok)
        Fail(what);
}

} // namespace tervan::fuzz
