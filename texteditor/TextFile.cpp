#include "texteditor/TextFile.h"

#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "shell/FileUtils.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tervan {

namespace {

// Files are read and written in pieces of this size.
constexpr std::size_t kPieceSize = 1024;

// Reads all bytes of a file; the errno of the failure, 0 on success.
int ReadAllBytes(const std::string& path, std::string& bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != 0 ? errno : EIO;
    int err = 0;
    char piece[kPieceSize];
    for (;;) {
        ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno != 0 ? errno : EIO;
            break;
        }
        if (n == 0)
            break;
        bytes.append(piece, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return err;
}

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
    content.LineEnd = crlf > lf ? TLineEnd::CrLf : TLineEnd::Lf;
    if (crlf == 0) {
        content.Text.assign(bytes);
        return content;
    }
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

int ReadTextFile(const std::string& path, TTextFileContent& content) {
    std::string bytes;
    if (int err = ReadAllBytes(path, bytes); err != 0)
        return IoErrorFromErrno(err, IoDirection::Reading);
    content = SplitLineEnds(DecodeText(bytes));
    return 0;
}

bool WriteTextFile(const std::string& path, std::string_view text, TLineEnd lineEnd) {
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        ShowIoError(IoErrorFromErrno(file.Error(), IoDirection::Writing));
        return false;
    }
    std::string joined;
    std::string_view rest = text;
    if (lineEnd != TLineEnd::Lf) {
        joined = JoinLineEnds(text, lineEnd);
        rest = joined;
    }
    bool ok = true;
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
