// Feeds arbitrary bytes to the PIF reader as a run's console reads its
// temporary PIF. Every field read must fit its place; a PIF made from the
// bytes as a template must read back with the run's title, the program and
// its directory, and keep every other byte.

#include "fuzz/FuzzSupport.h"
#include "simulation/PifFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using tervan::fuzz::Check;
namespace pif = tervan::pif;

bool InField(std::size_t i) {
    return (i >= pif::TitleOffset && i < pif::TitleOffset + pif::TitleSize) ||
           (i >= pif::ProgramOffset && i < pif::ProgramOffset + pif::ProgramSize) ||
           (i >= pif::DirectoryOffset && i < pif::DirectoryOffset + pif::DirectorySize);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = tervan::fuzz::Bytes(data, size);
    const auto fields = tervan::ReadPif(bytes);
    Check(fields.has_value() == (size >= pif::MinimumSize), "the size decides whether it reads");
    if (!fields)
        return 0;
    Check(fields->Title.size() <= pif::TitleSize, "the title is longer than its field");
    Check(fields->Program.size() <= pif::ProgramSize, "the program is longer than its field");
    Check(fields->StartDirectory.size() <= pif::DirectorySize,
          "the directory is longer than its field");

    // The program text of the input, made absolute, as a simulator path.
    const std::string program = "/" + fields->Program;
    tervan::TPifError error = tervan::TPifError::None;
    const std::string made = tervan::FillPif(bytes, std::string(pif::RunTitle), program, error);
    if (program.size() >= pif::ProgramSize) {
        Check(error == tervan::TPifError::ProgramTooLong && made.empty(),
              "a path too long was not refused");
        return 0;
    }
    Check(error == tervan::TPifError::None && made.size() == size, "a fitting path was refused");
    const auto back = tervan::ReadPif(made);
    Check(back && back->Title == pif::RunTitle && back->Program == program &&
              back->StartDirectory == tervan::PifStartDirectory(program),
          "the made PIF reads back otherwise");
    for (std::size_t i = 0; i < size; ++i)
        if (!InField(i))
            Check(made[i] == bytes[i], "a byte outside the fields changed");
    return 0;
}
