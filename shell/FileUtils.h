#pragma once

#include "platform/AtomicFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tervan {

// The program's file-error reporting and its little-endian binary files
// (design files, header files). Every routine that fails reports the failure
// in its box and returns false; none of them ends the program.

// True when the file exists, is a regular file and can be opened for reading.
bool FileCanOpen(const std::string& name);

// The "IO Error" text for a classic result code.
std::string IoErrorText(int code);

// False for code 0; otherwise beeps, shows the "IO Error" box for the code and
// returns true.
bool ShowIoError(int code);

// Which way the failing operation went; it decides the code of an errno that
// has no classic counterpart.
enum class IoDirection { Reading, Writing };

// The classic result code for an errno: ENOENT 2, ENOTDIR 3, EMFILE 4,
// EACCES/EPERM/EROFS and a file that is not a regular file 5, EBADF 6, EIO 100, ENOSPC 101;
// anything else without a counterpart is a disk read or write error by direction. 0 stays 0.
int IoErrorFromErrno(int err, IoDirection direction = IoDirection::Reading);

// "Disk Write Error" / "Disk Read Error" boxes.
void ShowWriteError();
void ShowReadError();

// How a binary reader or writer reports its failures: in its own boxes, or
// silently for a caller that reports a status code of its own.
enum class IoReport { Boxes, Silent };

// Reads a binary file from a buffer holding all of it, or through a window
// over it, so reading words and counted texts is a bounds check and a copy.
// A short read reports the read error once (in Boxes mode) and makes every
// later read fail too.
//
// A window holds a bounded part of the file and is refilled by read() as the
// reading moves on, so a large file costs no more memory than the window; a
// run longer than the window (a long counted text) makes it grow to hold the
// run. A file that changes while it is read gives other bytes, never a fault:
// it is read, not mapped.
class TBinaryReader {
public:
    // Reads from a copy of the bytes.
    explicit TBinaryReader(std::string_view bytes, IoReport report = IoReport::Boxes);

    // Reads the whole file. When it cannot be read the reader is not open,
    // IoCode() tells why and in Boxes mode ShowIoError has shown it.
    static TBinaryReader Open(const std::string& path, IoReport report = IoReport::Boxes);
    // Opens the file to read it through a window of windowSize bytes, silently:
    // IoCode() tells why it cannot be opened, Finish() whether reading failed.
    static TBinaryReader OpenWindow(const std::string& path, std::size_t windowSize);
    // Reads bytes the caller keeps alive through a window, as from a file.
    static TBinaryReader Window(std::string_view bytes, std::size_t windowSize);

    bool IsOpen() const { return ioCode_ == 0; }
    int IoCode() const { return ioCode_; }
    bool Failed() const { return failed_; }
    // The file's size; through a window, as the file told when opened until
    // its end has been read.
    std::uint64_t Size() const { return size_; }
    std::uint64_t Position() const { return base_ + pos_; }
    std::uint64_t Remaining() const { return size_ > Position() ? size_ - Position() : 0; }
    bool AtEnd() const { return Remaining() == 0; }

    bool ReadByte(std::uint8_t& value) {
        if (!Take(1))
            return false;
        value = static_cast<std::uint8_t>(data_[pos_ - 1]);
        return true;
    }
    bool ReadWord(std::uint16_t& value) {
        if (!Take(2))
            return false;
        value = static_cast<std::uint16_t>(static_cast<std::uint8_t>(data_[pos_ - 2]) |
                                           static_cast<std::uint8_t>(data_[pos_ - 1]) << 8);
        return true;
    }
    bool ReadInt16(std::int16_t& value) {
        std::uint16_t w = 0;
        if (!ReadWord(w))
            return false;
        value = static_cast<std::int16_t>(w);
        return true;
    }
    // The bytes not read yet that the reader holds (none after a failure),
    // for a caller that reads a run of them in place; Skip then moves past
    // what it took. Through a window, at least want of them unless the file
    // ends first or want is more than the window holds. The view is valid
    // until the next read.
    std::string_view Rest(std::size_t want = 0) {
        if (end_ - pos_ < want && !failed_)
            Refill(want < capacity_ ? want : capacity_);
        return failed_ ? std::string_view() : std::string_view(data_.get() + pos_, end_ - pos_);
    }
    // Moves past count bytes; a count past the end fails as a short read.
    void Skip(std::size_t count) { Take(count); }
    // Raw bytes, appended to nothing: out holds exactly count bytes on success.
    bool ReadBytes(std::string& out, std::size_t count);
    // A 16-bit length L and L bytes, decoded to UTF-8 (invalid sequences as
    // Windows-1252); empty when L is 0.
    bool ReadCounted(std::string& text);
    // As ReadCounted, but L = 0 gives none (how none is stored).
    bool ReadCounted(std::optional<std::string>& text);
    // A 16-bit length L and L bytes as they stand, a view into the reader's
    // buffer: valid while the reader lives, through a window until the next read.
    bool ReadCountedBytes(std::string_view& bytes) {
        std::uint16_t length = 0;
        if (!ReadWord(length) || !Take(length))
            return false;
        bytes = std::string_view(data_.get() + pos_ - length, length);
        return true;
    }

    // Reads what a window has not reached yet to the file's end, so that a
    // read error anywhere in the file is seen as when it is read whole, and
    // closes it. The classic code of the read error, 0 for none (and for a
    // reader without a window). Nothing can be read afterwards.
    int Finish();

private:
    // A file descriptor closed with its owner.
    struct TOwnedFd {
        int Fd = -1;
        TOwnedFd() = default;
        explicit TOwnedFd(int fd) : Fd(fd) {}
        TOwnedFd(TOwnedFd&& other) noexcept : Fd(std::exchange(other.Fd, -1)) {}
        TOwnedFd& operator=(TOwnedFd&& other) noexcept {
            if (this != &other) {
                Close();
                Fd = std::exchange(other.Fd, -1);
            }
            return *this;
        }
        ~TOwnedFd() { Close(); }
        void Close();
    };

    TBinaryReader(int ioCode, IoReport report) : report_(report), ioCode_(ioCode) {}
    TBinaryReader(std::unique_ptr<char[]> data, std::size_t size, IoReport report)
        : data_(std::move(data)), capacity_(size), end_(size), size_(size), report_(report) {}
    bool Take(std::size_t count) {
        if (!failed_ && count <= end_ - pos_) {
            pos_ += count;
            return true;
        }
        return TakeRefilled(count);
    }
    // An empty window of windowSize bytes over a source of that size.
    static TBinaryReader Windowed(std::uint64_t size, std::size_t windowSize);
    bool TakeRefilled(std::size_t count);
    // Moves the unread bytes to the window's start and reads on until it holds
    // need of them or the file ends; false when it holds fewer.
    bool Refill(std::size_t need);
    // Reads into the window's room after its bytes; ends the source at the
    // file's end or on a read error.
    void ReadOn();
    // Up to room bytes of the source into to; 0 at its end or on a read error.
    std::size_t ReadSome(char* to, std::size_t room);
    void Fail();

    // A buffer left uninitialised until the file is read into it: the whole
    // file, or the window: data_[0] is the file's byte base_.
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    std::size_t end_ = 0; // bytes held
    std::size_t pos_ = 0; // the next byte in data_
    std::uint64_t base_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t openedSize_ = 0; // through a window: the size when opened
    IoReport report_;
    int ioCode_ = 0;
    bool failed_ = false;
    // A window's source: the open file, or bytes read as if from one.
    bool windowed_ = false;
    bool sourceEnded_ = false;
    TOwnedFd fd_;
    std::string_view source_;
    int readError_ = 0; // the errno of a failed read
};

// Writes a binary file through an AtomicFileWriter: the target is replaced
// only by Commit() after every write succeeded, so a failed write never leaves
// a half-written file over a good one. The first failed write reports the
// write error (in Boxes mode) and makes every later write fail.
class TBinaryWriter {
public:
    // Creates the new file; when that fails the writer is not open, IoCode()
    // tells why and in Boxes mode ShowIoError has shown it.
    explicit TBinaryWriter(const std::string& path, IoReport report = IoReport::Boxes);

    bool IsOpen() const { return open_; }
    bool Failed() const { return failed_; }
    // The classic code of the failure, 0 when none (101 after a refused text).
    int IoCode() const;

    bool WriteByte(std::uint8_t value) { return WriteBytes(&value, 1); }
    bool WriteWord(std::uint16_t value) {
        const char b[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
        return WriteBytes(b, 2);
    }
    bool WriteInt16(std::int16_t value) { return WriteWord(static_cast<std::uint16_t>(value)); }
    bool WriteBytes(const void* data, std::size_t size);
    // A 16-bit length and the bytes. A text longer than 65535 bytes cannot be
    // stored and counts as a failed write.
    bool WriteCounted(std::string_view text);
    // None is written as length 0.
    bool WriteCounted(const std::optional<std::string>& text) {
        return WriteCounted(text ? std::string_view(*text) : std::string_view());
    }

    // Flushes and puts the file in place. When this close fails ShowIoError
    // reports it (in Boxes mode, and only when no write failure was reported
    // before). Without a Commit the target stays as it was.
    bool Commit();

private:
    void Fail();

    AtomicFileWriter file_;
    IoReport report_;
    bool open_ = false;
    bool failed_ = false;
    int ioCode_ = 0;
};

} // namespace tervan
