/*
 * Reads, writes and recognises header files, the binary records of a THeaderInfo. Each of the
 * three routines first resolves its name through HeaderFilePath, so a bare name means the same
 * file to all of them. Reading is lenient and leaves partial results in the record, while writing
 * takes effect only at the final commit.
 */
#include "shell/HeaderFile.h"

#include "platform/Environment.h"
#include "shell/FileUtils.h"
#include "shell/Settings.h"

#include <cstdint>
#include <fstream>

namespace tervan {

namespace {
constexpr std::size_t kSignatureLength = sizeof kHeaderSignature - 1;
}

std::string HeaderFilePath(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    return JoinPath(Settings.ProgramDir, name);
}

bool ReadHeaderFile(THeaderInfo& info, const std::string& name) {
    // Cleared before opening, so a failed open leaves no old texts behind; the three flags keep
    // their former values.
    info.HeaderLayout.reset();
    info.OtherHeader.reset();
    TBinaryReader in = TBinaryReader::Open(HeaderFilePath(name));
    if (!in.IsOpen())
        return false;
    std::string signature;
    std::uint16_t word = 0;
    if (in.ReadCounted(signature) && in.ReadCounted(info.HeaderLayout) &&
        in.ReadCounted(info.OtherHeader) && in.ReadWord(word)) {
        info.SkipFirstColumn = word != 0;
        if (in.ReadWord(word)) {
            info.PrintInPages = word != 0;
            if (in.ReadWord(word))
                info.SameHeader = word != 0;
        }
    }
    return signature == kHeaderSignature;
}

bool WriteHeaderFile(const THeaderInfo& info, const std::string& name) {
    TBinaryWriter out(HeaderFilePath(name));
    if (!out.IsOpen())
        return false;
    bool written = out.WriteCounted(std::string_view(kHeaderSignature)) &&
                   out.WriteCounted(info.HeaderLayout) && out.WriteCounted(info.OtherHeader) &&
                   out.WriteWord(info.SkipFirstColumn ? 1 : 0) &&
                   out.WriteWord(info.PrintInPages ? 1 : 0) &&
                   out.WriteWord(info.SameHeader ? 1 : 0);
    return written && out.Commit();
}

bool IsHeaderFile(const std::string& name) {
    std::string path = HeaderFilePath(name);
    if (!FileCanOpen(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    char head[2 + kSignatureLength];
    if (!in.read(head, sizeof head))
        return false;
    // Low byte first: 17 is stored as 17, 0. The unsigned casts stop a byte above 127 from being
    // sign-extended.
    std::uint16_t length = static_cast<std::uint16_t>(static_cast<unsigned char>(head[0]) |
                                                      static_cast<unsigned char>(head[1]) << 8);
    if (length != kSignatureLength ||
        std::string_view(head + 2, kSignatureLength) != kHeaderSignature)
        return false;
    in.seekg(0, std::ios::end);
    // The smallest record takes 19 + 2 + 2 + 6 = 29 bytes, the counts of both texts being 0, so
    // only a file with something beyond that passes.
    return static_cast<std::size_t>(in.tellg()) > kSignatureLength + 12;
}

} // namespace tervan
