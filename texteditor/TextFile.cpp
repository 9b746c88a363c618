/*
 * Turns file bytes into text with "\n" between lines and back again. Reading passes the bytes
 * through the decoder and then SplitLineEnds, which reports one line end for the whole file;
 * WriteTextFile takes such a line end and lets JoinLineEnds put it back. Because just one is kept,
 * a file that mixes LF and CR LF is written out uniformly.
 */
#include "texteditor/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/MessageService.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"
#include "shell/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tervan {

namespace {

// Files are read and written in pieces of this size.
constexpr std::size_t kPieceSize = 1024;

} // namespace

TTextFileContent SplitLineEnds(std::string_view bytes) {
    std::size_t crlf = 0;
    std::size_t lf = 0;
    for (std::size_t i = bytes.find('\n'); i != std::string_view::npos;
         i = bytes.find('\n', i + 1)) {
        if (i > 0 && bytes[i - 1] == '\r')
            ++crlf;
        else
            ++lf;
    }
    TTextFileContent content;
    // A tie goes to LF: two lines in CR LF and two in LF give Lf, yet the loop below still turns
    // the CR LF pairs into "\n".
    content.LineEnd = crlf > lf ? TLineEnd::CrLf : TLineEnd::Lf;
    if (crlf == 0) {
        content.Text.assign(bytes);
        return content;
    }
    // Dropping one CR per pair makes this the exact size: "a\r\nb\n" has 5 bytes and one pair, so
    // 4 remain.
    content.Text.reserve(bytes.size() - crlf);
    std::size_t start = 0;
    for (std::size_t i = bytes.find("\r\n"); i != std::string_view::npos;
         i = bytes.find("\r\n", start)) {
        content.Text.append(bytes.substr(start, i - start));
        content.Text.push_back('\n');
        start = i + 2;
    }
    content.Text.append(bytes.substr(start));
    return content;
}

std::string JoinLineEnds(std::string_view text, TLineEnd lineEnd) {
    if (lineEnd == TLineEnd::Lf)
        return std::string(text);
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 32);
    std::size_t start = 0;
    for (std::size_t i = text.find('\n'); i != std::string_view::npos; i = text.find('\n', start)) {
        bytes.append(text.substr(start, i - start));
        bytes.append("\r\n");
        start = i + 1;
    }
    bytes.append(text.substr(start));
    return bytes;
}

int ReadTextFile(const std::string& path, TTextFileContent& content,
                 const TReadProgress& progress) {
    std::string bytes;
    if (int err = ReadRegularFile(path, bytes, kTextFileLimit, progress); err != 0) {
        if (err == ECANCELED)
            return 0;
        return err == EFBIG ? kTextFileTooLarge : IoErrorFromErrno(err, IoDirection::Reading);
    }
    content = SplitLineEnds(DecodeOwnedText(std::move(bytes)));
    return 0;
}

void ShowTextFileTooLarge(const std::string& path) {
    ShowMessage("File Error",
                "File is too large to edit : \r" + path + "\rText windows open files of up to " +
                    std::to_string(kTextFileLimit >> 20) + " MB.",
                MsgIcon::Exclamation, MsgButtons::Ok);
}

bool WriteTextFile(const std::string& path, std::string_view text, TLineEnd lineEnd) {
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        ShowIoError(IoErrorFromErrno(file.Error(), IoDirection::Writing));
        return false;
    }
    std::string joined;
    std::string_view rest = text;
    // LF text is written straight from the caller's view. Otherwise rest points into joined, which
    // must outlive the loop.
    if (lineEnd != TLineEnd::Lf) {
        joined = JoinLineEnds(text, lineEnd);
        rest = joined;
    }
    bool ok = true;
    // A text of 2500 bytes goes out as 1024, 1024 and 452. An empty text skips the loop with ok
    // still true and is committed as an empty file.
    while (ok && !rest.empty()) {
        std::string_view piece = rest.substr(0, kPieceSize);
        ok = file.Write(piece);
        rest.remove_prefix(piece.size());
    }
    if (!ok || !file.Commit()) {
        ShowWriteError();
        return false;
    }
    return true;
}

} // namespace tervan
