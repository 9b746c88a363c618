#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervan {

namespace {

// Whether the descriptor leaves this module: a caller may hand it to code that
// expects a blocking one. A descriptor read through here and closed keeps
// O_NONBLOCK, which a regular file's reads ignore.
enum class Handed { Out, Kept };

// OpenRegularFile, keeping what fstat told about the file opened.
int OpenChecked(const std::string& path, struct stat& st, Handed handed) {
    // O_NONBLOCK: opening a FIFO without a writer must not hang; it is
    // refused below anyway.
    constexpr int kFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    int fd = ::open(path.c_str(), kFlags);
    if (fd < 0)
        return -1;
    int err = 0;
    // The status flags are known from the open: F_SETFL clears O_NONBLOCK
    // without asking for them first.
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = kNotRegularFile;
    else if (handed == Handed::Out && fcntl(fd, F_SETFL, kFlags & ~O_NONBLOCK) < 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

} // namespace

int OpenRegularFile(const std::string& path) {
    struct stat st {};
    return OpenChecked(path, st, Handed::Out);
}

int OpenRegularFile(const std::string& path, std::uint64_t& size) {
    struct stat st {};
    const int fd = OpenChecked(path, st, Handed::Out);
    size = fd >= 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return fd;
}

int OpenRegularFileToRead(const std::string& path, std::uint64_t& size) {
    struct stat st {};
    const int fd = OpenChecked(path, st, Handed::Kept);
    size = fd >= 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    return fd;
}

std::string RegularFileErrorText(int err) {
    if (err == kNotRegularFile)
        return "Not a regular file";
    return std::strerror(err);
}

long ReadRetrying(int fd, char* to, std::size_t room) {
    for (;;) {
        const ssize_t n = ::read(fd, to, room);
        if (n >= 0 || (errno != EINTR && errno != EAGAIN))
            return n;
    }
}

int ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t maxSize,
                    const TReadProgress& progress) {
    // Pieces of this size: small enough for progress and a prompt stop, large
    // enough that the calls cost nothing.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    bytes.clear();
    struct stat st {};
    int fd = OpenChecked(path, st, Handed::Kept);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    const auto size = static_cast<std::uint64_t>(st.st_size);
    if (size > maxSize) {
        ::close(fd);
        return EFBIG;
    }
    int err = 0;
    // One byte more than the size shows the end of a file that kept its size
    // without growing the string again.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == bytes.size())
            bytes.resize(used + (std::size_t{1} << 16)); // the file grew
        const std::size_t room = std::min(bytes.size() - used, kPiece);
        const long n = ReadRetrying(fd, bytes.data() + used, room);
        if (n < 0) {
            err = errno != 0 ? errno : EIO;
            break;
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
        if (used > maxSize) {
            err = EFBIG; // the file grew while it was read
            break;
        }
        if (progress && !progress(std::min<std::uint64_t>(used, size), size)) {
            err = ECANCELED;
            break;
        }
        if (ReadToTheEnd(static_cast<std::size_t>(n), room, used, size))
            break;
    }
    ::close(fd);
    if (err != 0)
        bytes.clear();
    else
        bytes.resize(used);
    return err;
}

} // namespace tervan
