#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tervan {

namespace {
constexpr std::size_t kBufferSize = 1 << 16;
}

AtomicFileWriter::AtomicFileWriter(std::string path) : path_(std::move(path)) {
    std::vector<char> name(path_.begin(), path_.end());
    const std::string suffix = ".tmp-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    fd_ = mkstemp(name.data());
    if (fd_ < 0) {
        error_ = errno != 0 ? errno : EIO;
        return;
    }
    tempPath_ = name.data();
    struct stat st {};
    mode_t mode = 0644;
    if (stat(path_.c_str(), &st) == 0)
        mode = st.st_mode & 07777;
    else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd_, mode);
    buffer_.reserve(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() { Abandon(); }

void AtomicFileWriter::Abandon() {
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
    if (!tempPath_.empty()) {
        unlink(tempPath_.c_str());
        tempPath_.clear();
    }
}

bool AtomicFileWriter::Flush() {
    const char* p = buffer_.data();
    std::size_t left = buffer_.size();
    while (left > 0) {
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    if (buffer_.size() + size > kBufferSize && !Flush())
        return false;
    if (size >= kBufferSize) {
        buffer_.assign(bytes, size);
        return Flush();
    }
    buffer_.append(bytes, size);
    return true;
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0 || error_ != 0) {
        Abandon();
        return false;
    }
    bool ok = Flush();
    if (ok && fsync(fd_) != 0) {
        error_ = errno;
        ok = false;
    }
    if (close(fd_) != 0 && ok) {
        error_ = errno;
        ok = false;
    }
    fd_ = -1;
    if (ok && std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        error_ = errno;
        ok = false;
    }
    if (ok)
        tempPath_.clear();
    else
        Abandon();
    return ok;
}

bool WriteFileAtomically(const std::string& path, std::string_view data, int* errorCode) {
    AtomicFileWriter writer(path);
    bool ok = writer.Write(data) && writer.Commit();
    if (errorCode != nullptr)
        *errorCode = writer.Error();
    return ok;
}

} // namespace tervan
