#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace tervan {

// Writes a file so that a crash or a full disk never leaves a half-written file
// over a good one: the data goes to a new file in the same directory, which is
// renamed over the target only when every write and the flush to disk
// succeeded; the directory is flushed after the rename, so a save that
// reported success survives a power cut. An existing file's permissions are
// kept. Destroying the writer without Commit() removes the new file and
// leaves the target untouched.
//
// Only a regular file is ever replaced. A symbolic link is followed and the
// file it names is replaced (the link stays); a FIFO, a device, a socket or a
// directory in the target's place is refused (kNotRegularFile, EISDIR), and
// so is a file that is read-only (EACCES), even for a user who may write to
// its directory. Writing past the process's file-size limit fails with EFBIG
// rather than ending the program (SIGXFSZ is ignored once a writer exists).
//
// A file that is made again from its sources whenever it is needed (a
// netlist) may skip both flushes to disk: it is still replaced whole or not
// at all, but after a power cut it may be gone or empty. The flushes cost
// milliseconds, most of a short command's time. Its new file takes the old
// one's name by an exchange of the two, after which the old one is removed,
// so that no rename replaces a file (see ReplaceByExchange).
enum class FileDurability { Synced, Regenerable };

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path, FileDurability durability = FileDurability::Synced);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // False once any write failed; later writes are ignored.
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }
    // Writes what is buffered, then the bytes straight from the caller's
    // memory: for a file written in one piece, whose copy into the buffer
    // would only cost its pages. A failure shows here, not at Commit.
    bool WriteThrough(std::string_view bytes);
    // Flushes, syncs, renames and syncs the directory. False (and the target
    // untouched unless only the directory's sync failed) on failure.
    bool Commit();
    // The errno of the first failure, 0 when none.
    int Error() const { return error_; }
    bool Failed() const { return error_ != 0; }

    // The steps of a write, for tests that make one of them fail.
    enum class Step { Create, Write, Sync, Rename, SyncDirectory };
    // Called before every step with the step and how many steps of its kind
    // the writer took before; a nonzero errno returned makes the step fail
    // with it. Returns the hook it replaces; an empty hook removes it.
    using FaultHook = std::function<int(Step step, int index)>;
    static FaultHook SetFaultHook(FaultHook hook);

private:
    bool Flush();
    // Writes the bytes out (each write a step); false after a failure.
    bool WriteOut(const char* bytes, std::size_t size);
    void Abandon();
    bool Fail(int err);
    // The injected errno of the next step of its kind, 0 for none.
    int Fault(Step step);

    std::string path_;
    std::string tempPath_;
    int fd_ = -1;
    int error_ = 0;
    int writes_ = 0;
    FileDurability durability_;
    bool replacing_ = false; // a file was in the target's place at the start
    std::string buffer_;
};

// Writes the whole data atomically; false on any failure. errorCode receives
// the errno of the failure when given.
bool WriteFileAtomically(const std::string& path, std::string_view data, int* errorCode = nullptr);

} // namespace tervan
