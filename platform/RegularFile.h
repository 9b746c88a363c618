#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tervan {

// Opening and reading files that must be ordinary files. A reader that opened
// whatever a name points at would block on a FIFO, read /dev/zero until the
// memory runs out, or take a directory for an empty file; these functions
// open without blocking, check what was opened (never what a name pointed at
// a moment before) and refuse anything but a regular file.

// Opens a regular file for reading (close-on-exec); -1 with errno set
// otherwise: EISDIR for a directory, kNotRegularFile for a FIFO, a device or a
// socket.
int OpenRegularFile(const std::string& path);
// The same, with the size the file had when it was opened (the check's own
// fstat: no second call for it).
int OpenRegularFile(const std::string& path, std::uint64_t& size);

// The same for a caller that reads the file through and closes it at once:
// the descriptor keeps O_NONBLOCK, which a regular file's reads ignore, and
// no call is spent clearing it.
int OpenRegularFileToRead(const std::string& path, std::uint64_t& size);

// One read() of up to room bytes, retried when interrupted or, on a
// descriptor these functions left non-blocking, told to try again: the bytes
// read (0 at the end), or -1 with errno set.
long ReadRetrying(int fd, char* to, std::size_t room);

// Whether a read that gave n of the room bytes it asked for, making used
// bytes in all, has read the whole of a regular file that had size bytes
// when opened. A regular file's read fills the room up to the file's end, so
// no further read is needed to learn it; a file that grew, or one whose size
// tells nothing (/proc), reads on to an empty read.
constexpr bool ReadToTheEnd(std::size_t n, std::size_t room, std::uint64_t used,
                            std::uint64_t size) {
    return n < room && used == size;
}

// The errno this module reports for a file that exists but is not a regular
// file; strerror knows no text for it, RegularFileErrorText does.
inline constexpr int kNotRegularFile = 0x7E6F; // far outside the system's errno range

// strerror for the errors of this module.
std::string RegularFileErrorText(int err);

// Reads a whole regular file into bytes; the errno of the failure, 0 on
// success. A file larger than maxSize bytes is refused with EFBIG before
// anything is read. The bytes go straight into the string, a piece at a time;
// after each piece progress (when given) learns how much of the size the file
// had when opened is read, and a false answer stops the read with ECANCELED.
using TReadProgress = std::function<bool(std::uint64_t read, std::uint64_t size)>;
int ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t maxSize = UINT64_MAX,
                    const TReadProgress& progress = {});

} // namespace tervan
