#include "simulation/PifFile.h"

#include <cstdint>

namespace tervan {

namespace {

void PutText(std::string& bytes, std::size_t offset, std::size_t size, std::string_view text,
             char pad) {
    for (std::size_t i = 0; i < size; ++i)
        bytes[offset + i] = i < text.size() ? text[i] : pad;
}

void PutWord(std::string& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

std::string FieldText(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::string_view field = bytes.substr(offset, size);
    return std::string(field.substr(0, field.find('\0')));
}

} // namespace

std::string PifTemplate() {
    // The basic section of a program information file, then the header that
    // names it. Bytes not set below are 0.
    std::string b(pif::BasicSectionSize + 22, '\0');
    // 0x000: reserved, 0.
    // 0x001: checksum, set last.
    // 0x002, 30 bytes: window title, padded with spaces. Each run writes its own.
    PutText(b, pif::TitleOffset, pif::TitleSize, "Tervan simulator", ' ');
    // 0x020: most memory the program may have, in KB (word, low byte first).
    PutWord(b, 0x020, 640);
    // 0x022: least memory it needs, in KB.
    PutWord(b, 0x022, 128);
    // 0x024, 63 bytes: program file, NUL-padded: the shipped simulator adapter.
    // Each run writes the simulator of the settings here.
    PutText(b, pif::ProgramOffset, pif::ProgramSize, "divuz-ngspice", '\0');
    // 0x063: flags; 0x10 closes the window when the program ends.
    b[0x063] = 0x10;
    // 0x064, 64 bytes: start directory, empty here; each run writes the
    // simulator's directory.
    // 0x0A4, 64 bytes: parameters, empty: the run's command line gives the
    // input and output files.
    // 0x0E4: screen mode 0 (text).
    // 0x0E5: one screen page.
    b[0x0E5] = 1;
    // 0x0E6, 0x0E7: first and last interrupt vector the program may change:
    // 0x00 to 0xFF.
    b[0x0E7] = static_cast<char>(0xFF);
    // 0x0E8, 0x0E9: text rows and columns of the window: 25 by 80.
    b[0x0E8] = 25;
    b[0x0E9] = 80;
    // 0x0EA, 0x0EB: row and column of the window's position: 0, 0.
    // 0x0EC: system memory, in KB (word): 7.
    PutWord(b, 0x0EC, 7);
    // 0x0EE, 64 bytes: shared program file, none.
    // 0x12E, 64 bytes: shared data file, none.
    // 0x16E: program flags (word), none.
    // 0x170: reserved, 0.
    // 0x171, 16 bytes: the section header's signature with its NUL.
    PutText(b, 0x171, 16, "MICROSOFT PIFEX", '\0');
    // 0x181: offset of the next section header: 0xFFFF, none follows.
    PutWord(b, 0x181, 0xFFFF);
    // 0x183: offset of this section's data: the basic section at 0.
    PutWord(b, 0x183, 0);
    // 0x185: size of that data: the basic section.
    PutWord(b, 0x185, pif::BasicSectionSize);

    // The checksum: the low byte of the sum of the basic section's bytes
    // 0x002 to 0x170.
    std::uint8_t sum = 0;
    for (std::size_t i = 0x002; i < pif::BasicSectionSize; ++i)
        sum = static_cast<std::uint8_t>(sum + static_cast<std::uint8_t>(b[i]));
    b[0x001] = static_cast<char>(sum);
    return b;
}

std::string PifStartDirectory(const std::string& program) {
    const std::size_t slash = program.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return program.substr(0, slash);
}

std::string FillPif(std::string_view templateBytes, const std::string& title,
                    const std::string& program, TPifError& error) {
    error = TPifError::None;
    const std::string directory = PifStartDirectory(program);
    if (templateBytes.size() < pif::MinimumSize)
        error = TPifError::TemplateTooShort;
    else if (program.size() >= pif::ProgramSize || program.find('\0') != std::string::npos)
        error = TPifError::ProgramTooLong;
    else if (directory.size() >= pif::DirectorySize)
        error = TPifError::DirectoryTooLong;
    if (error != TPifError::None)
        return {};
    std::string bytes(templateBytes);
    PutText(bytes, pif::TitleOffset, pif::TitleSize, title.substr(0, pif::TitleSize - 1), '\0');
    PutText(bytes, pif::ProgramOffset, pif::ProgramSize, program, '\0');
    PutText(bytes, pif::DirectoryOffset, pif::DirectorySize, directory, '\0');
    return bytes;
}

std::optional<TPifFields> ReadPif(std::string_view bytes) {
    if (bytes.size() < pif::MinimumSize)
        return std::nullopt;
    TPifFields fields;
    fields.Title = FieldText(bytes, pif::TitleOffset, pif::TitleSize);
    while (!fields.Title.empty() && fields.Title.back() == ' ')
        fields.Title.pop_back();
    fields.Program = FieldText(bytes, pif::ProgramOffset, pif::ProgramSize);
    fields.StartDirectory = FieldText(bytes, pif::DirectoryOffset, pif::DirectorySize);
    return fields;
}

} // namespace tervan
