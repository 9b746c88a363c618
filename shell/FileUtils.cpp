/*
 * Maps errno values to classic result codes and message boxes, and reads and writes binary files
 * whose failures stick: once a read or write has failed, later ones fail too without another box.
 * A reader serves its bytes from one buffer, holding either the whole file or a window that Refill
 * slides forward when Take finds too few bytes. A writer passes its bytes to an AtomicFileWriter,
 * and a successful Commit must come last for the target to be replaced.
 */
#include "shell/FileUtils.h"

#include "platform/Beep.h"
#include "platform/MessageService.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tervan {

namespace {

// Opens a regular file for reading; -1 with errno set (a FIFO or a device
// is refused, it would block or never end).
int OpenForReading(const std::string& name) {
    return OpenRegularFile(name);
}

} // namespace

bool FileCanOpen(const std::string& name) {
    if (name.empty())
        return false;
    int fd = OpenForReading(name);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

std::string IoErrorText(int code) {
    switch (code) {
    case 1:
        return "Invalid function number.";
    case 2:
        return "File not found.";
    case 3:
        return "Path not found.";
    case 4:
        return "Too many open files.";
    case 5:
        return "File access denied.";
    case 6:
        return "Invalid file handle.";
    case 12:
        return "Invalid file acces code.";
    case 15:
        return "Invalid drive number.";
    case 100:
        return "Disk read error.";
    case 101:
        return "Disk write error.";
    case 102:
        return "File not assigned.";
    case 103:
        return "File not open.";
    case 104:
        return "File not open for input.";
    case 105:
        return "File not open for output.";
    case 106:
        return "Invalid numeric format.";
    case 200:
        return "Division by zero.";
    default:
        return "Undocumented error. Please report this.";
    }
}

bool ShowIoError(int code) {
    if (code == 0)
        return false;
    Beep();
    ShowMessage("IO Error", IoErrorText(code), MsgIcon::Exclamation, MsgButtons::Ok);
    return true;
}

// EIO and the full-disk group keep their codes whatever the direction; direction only decides
// errnos not listed, so EINVAL gives 101 when writing and 100 when reading.
int IoErrorFromErrno(int err, IoDirection direction) {
    switch (err) {
    case 0:
        return 0;
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case kNotRegularFile:
        return 5;
    case EBADF:
        return 6;
    case EIO:
        return 100;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 101;
    default:
        return direction == IoDirection::Writing ? 101 : 100;
    }
}

void ShowWriteError() {
    ShowMessage("Disk Write Error",
                "Unable to write to file. Disk might be full or write protected. Fix the "
                "problem and retry.",
                MsgIcon::Exclamation, MsgButtons::Ok);
}

void ShowReadError() {
    ShowMessage("Disk Read Error",
                "Unable to read from file. Check whether the filename is correct and retry.",
                MsgIcon::Exclamation, MsgButtons::Ok);
}

TBinaryReader TBinaryReader::Open(const std::string& path, IoReport report) {
    std::uint64_t size = 0;
    int fd = OpenRegularFileToRead(path, size);
    // errno is taken only on failure, and before any other call can change it.
    int err = fd < 0 ? errno : 0;
    std::unique_ptr<char[]> bytes;
    std::size_t used = 0;
    if (fd >= 0) {
        // Read straight into the buffer: one byte more than the size shows
        // the end of a file that kept its size.
        std::size_t room = 1 << 16;
        // A file of 100 bytes gets room for 101, so if it has not grown the buffer never fills up
        // and the branch that enlarges it is not entered. A reported size of 0 keeps the 64 KiB
        // default.
        if (size > 0)
            room = static_cast<std::size_t>(size) + 1;
        bytes = std::make_unique_for_overwrite<char[]>(room);
        for (;;) {
            if (used == room) { // the file grew
                auto larger = std::make_unique_for_overwrite<char[]>(room + (std::size_t{1} << 16));
                std::memcpy(larger.get(), bytes.get(), used);
                bytes = std::move(larger);
                room += std::size_t{1} << 16;
            }
            const std::size_t asked = room - used;
            const long n = ReadRetrying(fd, bytes.get() + used, asked);
            if (n < 0) {
                // Saved before the close below, which may set errno itself.
                err = errno;
                break;
            }
            if (n == 0)
                break;
            used += static_cast<std::size_t>(n);
            if (ReadToTheEnd(static_cast<std::size_t>(n), asked, used, size))
                break;
        }
        ::close(fd);
    }
    // A read error midway also ends here: the bytes read so far are dropped, and the caller gets a
    // reader that is not open.
    if (err != 0) {
        int code = IoErrorFromErrno(err, IoDirection::Reading);
        if (report == IoReport::Boxes)
            ShowIoError(code);
        return TBinaryReader(code, report);
    }
    return TBinaryReader(std::move(bytes), used, report);
}

// The delegated constructor allocates the buffer and sets the sizes; only the copy is left,
// skipped for an empty view, whose data pointer may be null.
TBinaryReader::TBinaryReader(std::string_view bytes, IoReport report)
    : TBinaryReader(std::make_unique_for_overwrite<char[]>(bytes.size()), bytes.size(), report) {
    if (!bytes.empty())
        std::memcpy(data_.get(), bytes.data(), bytes.size());
}

// The buffer starts with no bytes held, so the first read that needs any goes through Refill.
// size_ is the expected size for now, and openedSize_ keeps that value after size_ is corrected.
TBinaryReader TBinaryReader::Windowed(std::uint64_t size, std::size_t windowSize) {
    TBinaryReader reader(std::make_unique_for_overwrite<char[]>(windowSize), 0, IoReport::Silent);
    reader.capacity_ = windowSize;
    reader.size_ = size;
    reader.openedSize_ = size;
    reader.windowed_ = true;
    return reader;
}

TBinaryReader TBinaryReader::OpenWindow(const std::string& path, std::size_t windowSize) {
    std::uint64_t size = 0;
    const int fd = OpenRegularFileToRead(path, size);
    if (fd < 0)
        return TBinaryReader(IoErrorFromErrno(errno, IoDirection::Reading), IoReport::Silent);
    TBinaryReader reader = Windowed(size, windowSize);
    reader.fd_ = TOwnedFd(fd);
    return reader;
}

TBinaryReader TBinaryReader::Window(std::string_view bytes, std::size_t windowSize) {
    TBinaryReader reader = Windowed(bytes.size(), windowSize);
    // fd_ stays at -1, which is how ReadSome knows to copy from source_.
    reader.source_ = bytes;
    return reader;
}

void TBinaryReader::TOwnedFd::Close() {
    if (Fd >= 0)
        ::close(Fd);
    // Resetting the descriptor lets ReadOn close it early without the destructor closing it again.
    Fd = -1;
}

// The slow path of Take, also reached after a failure, when even a count of 0 returns false.
// Refill has moved the unread bytes to the front, so adding count to pos_ steps over them from
// there.
bool TBinaryReader::TakeRefilled(std::size_t count) {
    if (!failed_ && Refill(count)) {
        pos_ += count;
        return true;
    }
    Fail();
    return false;
}

// Position() must not change here: what pos_ loses, base_ gains. With a window of 8, pos_ 6 and
// end_ 8, a need of 4 moves 2 bytes to the front, sets base_ 6 higher and leaves room for 6 more.
// On false the bytes held remain available to Rest.
bool TBinaryReader::Refill(std::size_t need) {
    if (!windowed_ || sourceEnded_)
        return false;
    const std::size_t held = end_ - pos_;
    if (need > capacity_) {
        auto larger = std::make_unique_for_overwrite<char[]>(need);
        if (held > 0)
            std::memcpy(larger.get(), data_.get() + pos_, held);
        data_ = std::move(larger);
        capacity_ = need;
    } else if (pos_ > 0 && held > 0) {
        // The old and new places can overlap, hence memmove; the enlarged buffer above is separate
        // memory, so memcpy will do.
        std::memmove(data_.get(), data_.get() + pos_, held);
    }
    base_ += pos_;
    pos_ = 0;
    end_ = held;
    while (end_ < need && !sourceEnded_)
        ReadOn();
    // A file that grew is read on; once its end is met its size is known.
    if (sourceEnded_ || base_ + end_ > size_)
        size_ = base_ + end_;
    return end_ >= need;
}

// Needs free room in the window, because a read of 0 bytes is taken as the end. Refill calls it
// only while end_ is below need, which fits the capacity, and Finish empties the window first.
void TBinaryReader::ReadOn() {
    const std::size_t room = capacity_ - end_;
    const std::size_t n = ReadSome(data_.get() + end_, room);
    end_ += n;
    if (n == 0 || ReadToTheEnd(n, room, base_ + end_, openedSize_)) {
        sourceEnded_ = true;
        fd_.Close();
    }
}

std::size_t TBinaryReader::ReadSome(char* to, std::size_t room) {
    if (fd_.Fd < 0) {
        const std::size_t n = std::min(room, source_.size());
        if (n > 0)
            std::memcpy(to, source_.data(), n);
        source_.remove_prefix(n);
        return n;
    }
    const long n = ReadRetrying(fd_.Fd, to, room);
    if (n >= 0)
        return static_cast<std::size_t>(n);
    // Kept apart from the returned 0, which ReadOn treats like the file's end; Finish later
    // reports the difference.
    readError_ = errno;
    return 0;
}

int TBinaryReader::Finish() {
    while (windowed_ && !sourceEnded_) {
        // Bytes still held are discarded but counted in base_, so ReadOn can compare the true file
        // offset with the size at opening.
        base_ += end_;
        pos_ = end_ = 0;
        ReadOn();
    }
    return readError_ != 0 ? IoErrorFromErrno(readError_, IoDirection::Reading) : 0;
}

void TBinaryReader::Fail() {
    if (failed_)
        return;
    // Set before the box is shown and tested above, so one reader reports at most once.
    failed_ = true;
    if (report_ == IoReport::Boxes)
        ShowReadError();
}

bool TBinaryReader::ReadBytes(std::string& out, std::size_t count) {
    if (!Take(count))
        return false;
    // Take has already moved pos_ past the run, and may have moved the buffer's content too, so
    // the start is found by counting back from the new pos_.
    out.assign(data_.get() + pos_ - count, count);
    return true;
}

bool TBinaryReader::ReadCounted(std::string& text) {
    std::string_view bytes;
    if (!ReadCountedBytes(bytes))
        return false;
    // The view points into the buffer and lasts only until the next read, so the text is copied or
    // decoded now. On a failed read the caller's text is left untouched.
    if (IsAscii(bytes) || IsValidUtf8(bytes))
        text.assign(bytes);
    else
        text = DecodeText(bytes);
    return true;
}

bool TBinaryReader::ReadCounted(std::optional<std::string>& text) {
    std::string_view bytes;
    if (!ReadCountedBytes(bytes))
        return false;
    // The writer stores none and an empty text alike as length 0, so an empty text that was
    // written comes back as none.
    if (bytes.empty())
        text.reset();
    else if (IsAscii(bytes) || IsValidUtf8(bytes))
        text.emplace(bytes);
    else
        text = DecodeText(bytes);
    return true;
}

TBinaryWriter::TBinaryWriter(const std::string& path, IoReport report)
    : file_(path), report_(report), open_(file_.IsOpen()) {
    if (!open_) {
        // Marks the writer failed from the start, so later writes and Commit return false without
        // touching the file or showing a second box.
        failed_ = true;
        // Creating a file, ENOENT means a directory of the path is missing.
        ioCode_ =
            file_.Error() == ENOENT ? 3 : IoErrorFromErrno(file_.Error(), IoDirection::Writing);
        if (report_ == IoReport::Boxes)
            ShowIoError(ioCode_);
    }
}

int TBinaryWriter::IoCode() const {
    if (ioCode_ != 0)
        return ioCode_;
    return IoErrorFromErrno(file_.Error(), IoDirection::Writing);
}

void TBinaryWriter::Fail() {
    if (failed_)
        return;
    failed_ = true;
    // A refused text leaves no errno in the file, so 101 stands in and IoCode() does not report
    // success.
    if (ioCode_ == 0)
        ioCode_ = file_.Error() != 0 ? IoErrorFromErrno(file_.Error(), IoDirection::Writing) : 101;
    if (report_ == IoReport::Boxes)
        ShowWriteError();
}

bool TBinaryWriter::WriteBytes(const void* data, std::size_t size) {
    if (failed_)
        return false;
    if (!file_.Write(data, size)) {
        Fail();
        return false;
    }
    return true;
}

bool TBinaryWriter::WriteCounted(std::string_view text) {
    if (failed_)
        return false;
    // Tested before anything is written, as the cast would wrap: 70000 would be stored as length
    // 4464 and the reader would take the remaining bytes for the next fields.
    if (text.size() > std::numeric_limits<std::uint16_t>::max()) {
        Fail();
        return false;
    }
    return WriteWord(static_cast<std::uint16_t>(text.size())) &&
           WriteBytes(text.data(), text.size());
}

bool TBinaryWriter::Commit() {
    if (failed_)
        return false;
    if (!file_.Commit()) {
        // Sets the state here and not through Fail, which would show the write-error box; a failed
        // commit shows the text for its code.
        failed_ = true;
        ioCode_ = IoErrorFromErrno(file_.Error(), IoDirection::Writing);
        if (ioCode_ == 0)
            ioCode_ = 101;
        if (report_ == IoReport::Boxes)
            ShowIoError(ioCode_);
        return false;
    }
    return true;
}

} // namespace tervan
