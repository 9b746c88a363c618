// Feeds arbitrary bytes to the header-file reader through a file. The record
// must hold exactly the fields a plain reading of the format finds before the
// first short read, a short file must show one box, the quick check must never
// accept a file the reader refuses, and a record read whole must write back
// and read back the same (byte for byte when its texts were UTF-8 and its
// flags 0 or 1).

#include "fuzz/FuzzSupport.h"
#include "platform/TextCodec.h"
#include "shell/HeaderFile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

using tervan::THeaderInfo;
using tervan::fuzz::Check;

// The format read the plain way.
struct PlainReading {
    THeaderInfo info;
    bool signatureMatched = false;
    bool whole = false;
    std::size_t end = 0; // bytes used
    bool flagsCanonical = true;
    bool textsUtf8 = true;
};

PlainReading ReadPlainly(std::string_view bytes) {
    PlainReading r;
    std::size_t pos = 0;
    auto word = [&](std::uint16_t& w) {
        if (bytes.size() - pos < 2)
            return false;
        w = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[pos]) |
                                       static_cast<unsigned char>(bytes[pos + 1]) << 8);
        pos += 2;
        return true;
    };
    auto text = [&](std::optional<std::string>& t, std::string* raw) {
        std::uint16_t length = 0;
        if (!word(length) || bytes.size() - pos < length)
            return false;
        const std::string_view stored = bytes.substr(pos, length);
        pos += length;
        const std::string decoded = tervan::DecodeText(stored);
        r.textsUtf8 = r.textsUtf8 && decoded == stored;
        if (raw != nullptr)
            *raw = decoded;
        if (decoded.empty())
            t.reset();
        else
            t = decoded;
        return true;
    };
    auto flag = [&](bool& b) {
        std::uint16_t w = 0;
        if (!word(w))
            return false;
        b = w != 0;
        r.flagsCanonical = r.flagsCanonical && w <= 1;
        return true;
    };
    std::optional<std::string> ignored;
    std::string signature;
    if (text(ignored, &signature)) {
        r.signatureMatched = signature == tervan::kHeaderSignature;
        r.whole = text(r.info.HeaderLayout, nullptr) && text(r.info.OtherHeader, nullptr) &&
                  flag(r.info.SkipFirstColumn) && flag(r.info.PrintInPages) &&
                  flag(r.info.SameHeader);
    }
    r.end = pos;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static tervan::fuzz::QuietSink& boxes = tervan::fuzz::InstallQuietSink();
    static const tervan::fuzz::ScratchFile file("header.hdr");
    static const tervan::fuzz::ScratchFile copy("copy.hdr");
    const std::string_view bytes = tervan::fuzz::Bytes(data, size);
    tervan::fuzz::WriteScratch(file.Path(), bytes);

    const PlainReading plain = ReadPlainly(bytes);
    boxes.shown = 0;
    THeaderInfo info;
    const bool read = tervan::ReadHeaderFile(info, file.Path());
    Check(read == plain.signatureMatched, "the signature check differs from the plain reading");
    Check(info == plain.info, "the record differs from the plain reading");
    Check(boxes.shown == (plain.whole ? 0 : 1), "a short file did not show exactly one box");
    if (tervan::IsHeaderFile(file.Path()))
        Check(read, "the quick check accepted a file the reader refuses");

    if (!plain.whole)
        return 0;
    // Texts longer than a counted text holds (Windows-1252 bytes grow when
    // decoded) cannot be written back.
    const auto fits = [](const std::optional<std::string>& t) { return !t || t->size() <= 65535; };
    if (!fits(info.HeaderLayout) || !fits(info.OtherHeader))
        return 0;
    Check(tervan::WriteHeaderFile(info, copy.Path()), "a record read whole did not write");
    THeaderInfo back;
    Check(tervan::ReadHeaderFile(back, copy.Path()) && back == info,
          "a written record reads back otherwise");
    // One with both texts none is exactly as long as the quick check refuses.
    if (info.HeaderLayout || info.OtherHeader)
        Check(tervan::IsHeaderFile(copy.Path()), "a written file is not taken for a header file");
    if (plain.signatureMatched && plain.flagsCanonical && plain.textsUtf8) {
        const std::string original(bytes.substr(0, plain.end));
        std::string written;
        {
            std::FILE* f = std::fopen(copy.Path().c_str(), "rb");
            Check(f != nullptr, "the written file cannot be opened");
            char buffer[4096];
            while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f))
                written.append(buffer, n);
            std::fclose(f);
        }
        Check(written == original, "a record written back differs from the file it came from");
    }
    return 0;
}
