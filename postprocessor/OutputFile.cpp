/*
 * Hands out the lines of a regular file from one large buffer that is refilled as it runs empty.
 * NextRaw finds the line ends, joins a line that crosses refills in joined_ and counts lines;
 * ReadLine adds decoding for lines that need it. begin_ and bufferOffset_ together give the file
 * offset of the next line, which goes into an index owned by the caller, so that SkipTo can seek
 * close to a line after the file is opened again. Open must succeed before the reading calls.
 */
#include "postprocessor/OutputFile.h"

#include "platform/TextCodec.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <emmintrin.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervan {

int TOutputFile::Open(const std::string& path) {
    Close();
    // O_NONBLOCK so that opening a FIFO does not wait; only regular files are
    // read, a device or pipe could deliver lines forever.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        int err = errno;
        ::close(fd);
        return err;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    }
    fd_ = fd;
    size_ = st.st_size;
    if (buffer_.size() != kBufferSize)
        buffer_.resize(kBufferSize);
    begin_ = end_ = 0;
    bufferOffset_ = 0;
    eof_ = false;
    error_ = 0;
    lines_ = 0;
    cut_ = false;
    // The index belongs to the caller and is kept when the same path is opened again. Its first
    // entry is the start of the file, so SkipTo can rely on it not being empty.
    if (index_.path != path || index_.offsets.empty()) {
        index_.path = path;
        index_.offsets.assign(1, 0);
    }
    return 0;
}

std::size_t TOutputFile::BytesLeft() const {
    const off_t at = Offset();
    // A file that grew after Open can be read past size_; the test keeps the difference from
    // wrapping to a huge unsigned number.
    return size_ > at ? static_cast<std::size_t>(size_ - at) : 0;
}

void TOutputFile::Close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool TOutputFile::Fill() {
    if (eof_ || fd_ < 0)
        return false;
    // Unread bytes move to the front to make room, which invalidates views handed out earlier;
    // bufferOffset_ moves along, so Offset stays the same.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        bufferOffset_ += static_cast<off_t>(begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size())
        return false;
    for (;;) {
        ssize_t n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n > 0) {
            end_ += static_cast<std::size_t>(n);
            return true;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            error_ = errno;
        eof_ = true;
        return false;
    }
}

void TOutputFile::Record() {
    RecordLineStart(lines_, bufferOffset_ + static_cast<off_t>(begin_));
}

void TOutputFile::RecordLineStart(std::size_t count, off_t offset) {
    if (count % kIndexStep == 0 && count / kIndexStep == index_.offsets.size())
        index_.offsets.push_back(offset);
}

std::ptrdiff_t TOutputFile::ReadAt(off_t offset, char* into, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        // pread leaves the file position alone, so block reads do not disturb the line reading of
        // Fill.
        const ssize_t n = ::pread(fd_, into + got, size - got, offset + static_cast<off_t>(got));
        if (n > 0) {
            got += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            error_ = errno;
            return -1;
        }
        break;
    }
    return static_cast<std::ptrdiff_t>(got);
}

void TOutputFile::Keep(const char* bytes, std::size_t count) {
    std::size_t room = kMaxLineLength - joined_.size();
    if (count > room) {
        cut_ = true;
        count = room;
    }
    joined_.append(bytes, count);
}

bool TOutputFile::NextRaw(std::string_view& line) {
    cut_ = false;
    joined_.clear();
    bool joining = false;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        std::size_t avail = end_ - begin_;
        const void* nl = avail != 0 ? std::memchr(start, '\n', avail) : nullptr;
        if (nl != nullptr) {
            std::size_t len = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
            begin_ += len + 1;
            if (joining) {
                Keep(start, len);
                line = joined_;
            } else if (len > kMaxLineLength) {
                cut_ = true;
                line = std::string_view(start, kMaxLineLength);
            } else {
                line = std::string_view(start, len);
            }
            break;
        }
        // No line end in the buffer: keep what there is (up to the cap) and
        // read on.
        if (avail != 0) {
            // Copying the part out empties the buffer, so Fill can use the whole of it. Past the
            // cap Keep drops the bytes, and the search for the line end goes on.
            Keep(start, avail);
            begin_ = end_;
            joining = true;
        }
        if (!Fill()) {
            if (!joining)
                return false;
            line = joined_;
            break;
        }
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    ++lines_;
    Record();
    return true;
}

bool TOutputFile::SkipTo(std::size_t count) {
    if (fd_ < 0)
        return false;
    if (count > lines_) {
        std::size_t slot = std::min(count / kIndexStep, index_.offsets.size() - 1);
        if (slot * kIndexStep > lines_) {
            off_t at = index_.offsets[slot];
            if (::lseek(fd_, at, SEEK_SET) == at) {
                bufferOffset_ = at;
                begin_ = end_ = 0;
                eof_ = false;
                lines_ = slot * kIndexStep;
            }
        }
    }
    std::string_view line;
    while (lines_ < count) {
        if (!NextRaw(line))
            return false;
    }
    return true;
}

bool TOutputFile::IsPlainAscii(std::string_view line) {
    // Sixteen bytes at a time: any byte with its high bit set, any NUL byte
    // (which the comparison turns into 0xFF).
    const char* p = line.data();
    const char* end = p + line.size();
    __m128i marks = _mm_setzero_si128();
    for (; end - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        marks = _mm_or_si128(marks, _mm_or_si128(v, _mm_cmpeq_epi8(v, _mm_setzero_si128())));
    }
    unsigned rest = 0;
    for (; p != end; ++p)
        rest |= *p == '\0' ? 0x80U : static_cast<unsigned char>(*p);
    return _mm_movemask_epi8(marks) == 0 && (rest & 0x80U) == 0;
}

bool TOutputFile::ReadLine(std::string_view& line) {
    if (fd_ < 0 || !NextRaw(line))
        return false;
    if (IsPlainAscii(line))
        return true;
    std::string bytes(line);
    for (char& c : bytes) {
        if (c == '\0')
            c = '?';
    }
    // The decoded copy lives in decoded_, so the view outlasts this call but is overwritten by the
    // next line that needs decoding.
    decoded_ = DecodeText(bytes);
    line = decoded_;
    return true;
}

} // namespace tervan
