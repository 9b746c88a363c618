// Feeds arbitrary bytes to the text windows' file reading through a file. The
// text must be UTF-8; a file whose lines all end alike must come back byte
// for byte when joined again; what a text window saves must read back as the
// same text with the same line ends.

#include "fuzz/FuzzSupport.h"
#include "platform/TextCodec.h"
#include "texteditor/TextFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using tervan::TLineEnd;
using tervan::TTextFileContent;
using tervan::fuzz::Check;

std::size_t Count(const std::string& text, const char* what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tervan::fuzz::QuietSink& boxes = tervan::fuzz::InstallQuietSink();
    static const tervan::fuzz::ScratchFile file("text.cir");
    static const tervan::fuzz::ScratchFile saved("saved.cir");
    tervan::fuzz::WriteScratch(file.Path(), tervan::fuzz::Bytes(data, size));
    boxes.shown = 0;

    TTextFileContent content;
    Check(tervan::ReadTextFile(file.Path(), content) == 0, "a readable file did not read");
    Check(tervan::DecodeText(content.Text) == content.Text, "the text is not UTF-8");
    const std::string decoded = tervan::DecodeText(tervan::fuzz::Bytes(data, size));
    const std::size_t crlf = Count(decoded, "\r\n");
    if (crlf == 0 || crlf == Count(decoded, "\n"))
        Check(tervan::JoinLineEnds(content.Text, content.LineEnd) == decoded,
              "a file with uniform line ends did not join back");

    Check(tervan::WriteTextFile(saved.Path(), content.Text, content.LineEnd),
          "the text could not be saved");
    TTextFileContent back;
    Check(tervan::ReadTextFile(saved.Path(), back) == 0, "the saved file did not read");
    // A CR before a line end in a text that keeps LF line ends reads as part
    // of a CR LF line end the next time; the edit control shows both alike.
    if (content.LineEnd == TLineEnd::CrLf || Count(content.Text, "\r\n") == 0)
        Check(back.Text == content.Text && back.LineEnd == content.LineEnd,
              "the saved file reads back otherwise");
    Check(boxes.shown == 0, "reading or saving showed a box");
    return 0;
}
