#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tervan {

// Writes a file so that a crash or a full disk never leaves a half-written file
// over a good one: the data goes to a new file in the same directory, which is
// renamed over the target only when every write and the flush to disk
// succeeded. An existing file's permissions are kept. Destroying the writer
// without Commit() removes the new file and leaves the target untouched.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // False once any write failed; later writes are ignored.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Flushes, syncs and renames. False (and the target untouched) on failure.
    bool Commit();
    // The errno of the first failure, 0 when none.
    int Error() const { return error_; }
    bool Failed() const { return error_ != 0; }

private:
    bool Flush();
    void Abandon();

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    int error_ = 0;
    std::string buffer_;
};

// Writes the whole data atomically; false on any failure. errorCode receives
// the errno of the failure when given.
bool WriteFileAtomically(const std::string& path, std::string_view data,
                         int* errorCode = nullptr);

} // namespace tervan
