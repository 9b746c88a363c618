#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervan {

int OpenRegularFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO without a writer must not hang; it is
    // refused below anyway.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return -1;
    struct stat st {};
    int err = 0;
    if (fstat(fd, &st) != 0)
        err = errno;
    else if (S_ISDIR(st.st_mode))
        err = EISDIR;
    else if (!S_ISREG(st.st_mode))
        err = kNotRegularFile;
    else if (int flags = fcntl(fd, F_GETFL);
             flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0)
        err = errno;
    if (err != 0) {
        ::close(fd);
        errno = err;
        return -1;
    }
    return fd;
}

std::string RegularFileErrorText(int err) {
    if (err == kNotRegularFile)
        return "Not a regular file";
    return std::strerror(err);
}

int ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t maxSize) {
    bytes.clear();
    int fd = OpenRegularFile(path);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    int err = 0;
    struct stat st {};
    if (fstat(fd, &st) == 0) {
        if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
            ::close(fd);
            return EFBIG;
        }
        bytes.reserve(static_cast<std::size_t>(st.st_size));
    }
    char chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno != 0 ? errno : EIO;
            break;
        }
        if (n == 0)
            break;
        if (bytes.size() + static_cast<std::size_t>(n) > maxSize) {
            err = EFBIG; // the file grew while it was read
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (err != 0)
        bytes.clear();
    return err;
}

} // namespace tervan
