#pragma once

#include "platform/RegularFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tervan {

// How a text file ends its lines. The text window keeps what the file had, so
// saving never changes a file's line ends behind the user's back.
enum class TLineEnd { Lf, CrLf };

// A text file's contents as the text window holds them: UTF-8 with "\n"
// between lines, and the line end to write back.
struct TTextFileContent {
    std::string Text;
    TLineEnd LineEnd = TLineEnd::Lf;
};

// The line end of new texts and of files without a line break: this
// platform's own.
inline constexpr TLineEnd DefaultLineEnd = TLineEnd::Lf;

// Splits decoded file bytes into text and line end. A file whose lines end
// mostly in CR LF is a CR LF file; every CR LF becomes "\n" then. A lone CR
// is left to the edit control, which takes it as a line break.
TTextFileContent SplitLineEnds(std::string_view bytes);

// The bytes to write for a text with "\n" between lines.
std::string JoinLineEnds(std::string_view text, TLineEnd lineEnd);

// The largest file a text window opens. A larger one would take minutes to
// fill the control and several times its size in memory.
inline constexpr std::uint64_t kTextFileLimit = std::uint64_t{256} << 20;
// What ReadTextFile returns for a file past that limit (no classic IO code).
inline constexpr int kTextFileTooLarge = -1;

// Reads a whole regular text file and decodes it (invalid UTF-8 as
// Windows-1252). Returns the classic IO error code (a FIFO or a device is
// code 5), kTextFileTooLarge for a file past kTextFileLimit, 0 on success;
// content is untouched on failure. Shows no box. progress, when given, learns
// how much is read after each piece and may stop the read (code 0 then too,
// content untouched).
int ReadTextFile(const std::string& path, TTextFileContent& content,
                 const TReadProgress& progress = {});

// The box for a file past kTextFileLimit.
void ShowTextFileTooLarge(const std::string& path);

// Writes the text with the given line ends in pieces through an atomic
// writer, so a failure leaves the old file as it was. A file that cannot be
// created shows the "IO Error" box for its code; a failure while writing
// shows the "Disk Write Error" box. True when the file was written.
bool WriteTextFile(const std::string& path, std::string_view text, TLineEnd lineEnd);

} // namespace tervan
