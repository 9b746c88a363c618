#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace tervan {

// Reads a simulator output file line by line, fast: large reads, lines handed
// out as views into the buffer. Line ends are LF or CR LF. A line longer than
// kMaxLineLength bytes is cut there (the rest is skipped) and reported as cut,
// so a file of any content is read in bounded memory. Lines come out as
// UTF-8: invalid bytes are taken as Windows-1252, and a NUL byte reads as "?"
// (it would otherwise act as a field separator).
//
// Every operation of the reader opens the file afresh, reads from its start
// and closes it again. The line index remembers where every 64th line starts,
// so skipping to a line already seen is a seek and a few lines.
class TOutputFile {
public:
    static constexpr std::size_t kMaxLineLength = 65536;

    // The start offsets of lines 0, 64, 128, ... of one file.
    struct LineIndex {
        std::string path;
        std::vector<off_t> offsets;
    };

    explicit TOutputFile(LineIndex& index) : index_(index) {}
    ~TOutputFile() { Close(); }
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // Opens a regular file for reading; 0 or the errno of the failure. The
    // index is started afresh when it belongs to another path.
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Reads and drops lines until count lines were read from the start;
    // false when the file ended first.
    bool SkipTo(std::size_t count);
    // The next line (valid until the next call); false at the end of the file
    // or after a read error.
    bool ReadLine(std::string_view& line);
    // True when the line last read was cut at kMaxLineLength.
    bool LineWasCut() const { return cut_; }
    // Lines read so far, counted from the start of the file.
    std::size_t LinesRead() const { return lines_; }
    // The bytes after the lines read so far, by the file's size when opened.
    std::size_t BytesLeft() const;
    // Where the next line starts in the file.
    off_t Offset() const { return bufferOffset_ + static_cast<off_t>(begin_); }

    // For readers that take the file's bytes in blocks of their own: up to
    // size bytes from offset on (fewer only at the end; -1 after a read
    // error, which Error then gives), and the start of line count + 1 at
    // offset for the line index, as reading line by line records it.
    std::ptrdiff_t ReadAt(off_t offset, char* into, std::size_t size);
    void RecordLineStart(std::size_t count, off_t offset);

    // True when the line holds neither a byte above 127 nor a NUL byte, so
    // that ReadLine hands it out as the file holds it.
    static bool IsPlainAscii(std::string_view line);
    // The errno of a failed read, 0 when none.
    int Error() const { return error_; }

private:
    static constexpr std::size_t kIndexStep = 64;
    static constexpr std::size_t kBufferSize = 256 * 1024;

    bool NextRaw(std::string_view& line);
    void Keep(const char* bytes, std::size_t count);
    bool Fill();
    void Record();

    LineIndex& index_;
    int fd_ = -1;
    std::vector<char> buffer_;
    std::size_t begin_ = 0; // next unread byte in buffer_
    std::size_t end_ = 0;   // bytes held in buffer_
    off_t bufferOffset_ = 0;
    off_t size_ = 0;
    bool eof_ = false;
    int error_ = 0;
    std::size_t lines_ = 0;
    bool cut_ = false;
    std::string joined_;  // a line that spans buffer refills
    std::string decoded_; // a line that needed decoding
};

} // namespace tervan
