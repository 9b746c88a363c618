#include "platform/AtomicFile.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tervan {

namespace {

constexpr std::size_t kBufferSize = 1 << 16;
constexpr int kMaxLinks = 40;

AtomicFileWriter::FaultHook& Hook() {
    static AtomicFileWriter::FaultHook hook;
    return hook;
}

std::string DirectoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links until path names something else or nothing, and
// gives what it names then (st, unless absent): the errno of a failure, 0 on
// success.
int FollowLinks(std::string& path, struct stat& st, bool& absent) {
    for (int i = 0; i < kMaxLinks; ++i) {
        if (lstat(path.c_str(), &st) != 0) {
            absent = errno == ENOENT;
            return absent ? 0 : errno;
        }
        absent = false;
        if (!S_ISLNK(st.st_mode))
            return 0;
        std::vector<char> target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) >= target.size())
            continue; // the link changed while it was read: read it again
        std::string next(target.data(), static_cast<std::size_t>(n));
        path = next.starts_with('/') ? next : DirectoryOf(path) + "/" + next;
    }
    return ELOOP;
}

// Why the file in place (st, what FollowLinks found) may not be replaced, 0
// when it may.
int TargetRefusal(const std::string& path, const struct stat& st) {
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return kNotRegularFile;
    // No write bit at all counts as read-only even for the superuser, who
    // passes every access check.
    if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)
        return errno == EROFS ? EROFS : EACCES;
    return 0;
}

void SyncDirectory(const std::string& dir, int& err) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return;
    }
    // Some file systems cannot sync a directory; their rename is as safe as
    // it gets.
    if (fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    ::close(fd);
}

} // namespace

AtomicFileWriter::FaultHook AtomicFileWriter::SetFaultHook(FaultHook hook) {
    FaultHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

int AtomicFileWriter::Fault(Step step) {
    if (!Hook())
        return 0;
    return Hook()(step, step == Step::Write ? writes_ : 0);
}

namespace {

// Puts from in to's place without renaming over an existing file: ext4
// starts writing a file's data back at once when it replaces another by a
// rename, which costs half a millisecond and more of a short command's time;
// an exchange of the two names does not. The old file then has from's name
// and is removed. Where there was no file to exchange with, or the file
// system cannot exchange, a rename.
int ReplaceByExchange(const std::string& from, const std::string& to, bool exchange) {
    if (exchange && renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        unlink(from.c_str());
        return 0;
    }
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

bool AtomicFileWriter::Fail(int err) {
    if (error_ == 0)
        error_ = err != 0 ? err : EIO;
    return false;
}

AtomicFileWriter::AtomicFileWriter(std::string path, FileDurability durability)
    : path_(std::move(path)), durability_(durability) {
    // A write past the file-size limit is to fail with EFBIG like any other
    // write, not to end the program.
    static const bool ignoringFileSizeSignal = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignoringFileSizeSignal;

    struct stat target {};
    bool absent = false;
    if (int err = FollowLinks(path_, target, absent); err != 0) {
        Fail(err);
        return;
    }
    if (int err = absent ? 0 : TargetRefusal(path_, target); err != 0) {
        Fail(err);
        return;
    }
    // A replaced file keeps its permissions; a new one gets what the umask
    // leaves of 0666, as if made by open.
    mode_t mode = target.st_mode & 07777;
    replacing_ = !absent;
    if (absent) {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (int err = Fault(Step::Create); err != 0) {
        Fail(err);
        return;
    }
    std::vector<char> name(path_.begin(), path_.end());
    const std::string suffix = ".tmp-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) {
        Fail(errno);
        return;
    }
    tempPath_ = name.data();
    fchmod(fd_, mode);
}

AtomicFileWriter::~AtomicFileWriter() {
    Abandon();
}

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
    if (!WriteOut(buffer_.data(), buffer_.size()))
        return false;
    buffer_.clear();
    return true;
}

bool AtomicFileWriter::WriteOut(const char* p, std::size_t left) {
    while (left > 0) {
        if (int err = Fault(Step::Write); err != 0)
            return Fail(err);
        ++writes_;
        ssize_t n = ::write(fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : ENOSPC);
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
    if (fd_ < 0 || error_ != 0)
        return false;
    const char* bytes = static_cast<const char*>(data);
    if (buffer_.size() + size > kBufferSize && !Flush())
        return false;
    if (size >= kBufferSize)
        return WriteOut(bytes, size); // from the caller's memory, not copied
    if (buffer_.capacity() < kBufferSize)
        buffer_.reserve(kBufferSize);
    buffer_.append(bytes, size);
    return true;
}

bool AtomicFileWriter::WriteThrough(std::string_view bytes) {
    if (fd_ < 0 || error_ != 0)
        return false;
    return Flush() && WriteOut(bytes.data(), bytes.size());
}

bool AtomicFileWriter::Commit() {
    if (fd_ < 0 || error_ != 0) {
        Abandon();
        return false;
    }
    const bool synced = durability_ == FileDurability::Synced;
    bool ok = Flush();
    if (ok && synced) {
        int err = Fault(Step::Sync);
        if (err == 0 && fsync(fd_) != 0)
            err = errno;
        ok = err == 0 || Fail(err);
    }
    if (close(fd_) != 0 && ok)
        ok = Fail(errno);
    fd_ = -1;
    if (ok) {
        int err = Fault(Step::Rename);
        if (err == 0)
            err = synced ? (std::rename(tempPath_.c_str(), path_.c_str()) == 0 ? 0 : errno)
                         : ReplaceByExchange(tempPath_, path_, replacing_);
        ok = err == 0 || Fail(err);
    }
    if (!ok) {
        Abandon();
        return false;
    }
    tempPath_.clear();
    if (!synced)
        return true;
    int err = Fault(Step::SyncDirectory);
    if (err == 0)
        SyncDirectory(DirectoryOf(path_), err);
    return err == 0 || Fail(err);
}

bool WriteFileAtomically(const std::string& path, std::string_view data, int* errorCode) {
    AtomicFileWriter writer(path);
    bool ok = writer.Write(data) && writer.Commit();
    if (errorCode != nullptr)
        *errorCode = writer.Error();
    return ok;
}

} // namespace tervan
