#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tervan {

// The program information file from which every simulator run starts: the
// template TERVAN.PIF in the program directory and the private copy each run
// writes with the simulator's path and the console's title. Only the basic
// section's three text fields matter here; every other byte is the
// template's and is copied unchanged.
namespace pif {

// Offsets and sizes of the fields of the basic section.
inline constexpr std::size_t TitleOffset = 0x02;
inline constexpr std::size_t TitleSize = 30;
inline constexpr std::size_t ProgramOffset = 0x24;
inline constexpr std::size_t ProgramSize = 63;
inline constexpr std::size_t DirectoryOffset = 0x64;
inline constexpr std::size_t DirectorySize = 64;
// A file must reach past the last field.
inline constexpr std::size_t MinimumSize = DirectoryOffset + DirectorySize;
// The size of the basic section, with the bytes after the three fields.
inline constexpr std::size_t BasicSectionSize = 0x171;

// The title of the console every run gets, by which the run's window is found.
inline constexpr std::string_view RunTitle = "Simulating...";

} // namespace pif

// The three fields as texts: each ends at its first NUL; trailing spaces of
// the space-padded title of a template are dropped.
struct TPifFields {
    std::string Title;
    std::string Program;
    std::string StartDirectory;
};

// The bytes of the template TERVAN.PIF that share/tervan/ ships; make-pif
// writes them and a test compares the shipped file with them.
std::string PifTemplate();

// The start directory of a program: its path without the last "/" and what
// follows it; "/" for a program in the root or a bare name.
std::string PifStartDirectory(const std::string& program);

// Why a PIF could not be made from a template.
enum class TPifError { None, TemplateTooShort, ProgramTooLong, DirectoryTooLong };

// The template with the title, the program and its start directory written
// into their fields, NUL-padded; each text must leave room for a NUL. The
// result is empty when error is set.
std::string FillPif(std::string_view templateBytes, const std::string& title,
                    const std::string& program, TPifError& error);

// The fields of a PIF; none when the bytes are too short to hold them.
std::optional<TPifFields> ReadPif(std::string_view bytes);

} // namespace tervan
