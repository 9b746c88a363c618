// Feeds arbitrary text to the component loader as the settings file, loading
// the shipped list of component sections the way the program does at
// start-up (library files by name from the program directory).
//
// A component that loads must be usable: a name, two pins or more, a centred
// symbol inside its own size, a definition text and a library file with a
// first name for each model or circuit parameter. A refused one must have
// one of the loader's own codes. Names in the library stay unique.

#include "fuzz/FuzzSupport.h"
#include "library/BuiltinDefinitions.h"
#include "library/ComponentLibrary.h"
#include "library/LibraryFile.h"
#include "library/LibraryLoader.h"
#include "platform/Profile.h"
#include "shell/Settings.h"
#include "shell/SettingsReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using tervan::TComponentDef;
using tervan::TSymbol;
using tervan::fuzz::Check;

constexpr const char* kSections[] = {"RES",   "CAP", "IND", "VDC",  "VAC",  "VPULSE", "VSIN", "IDC",
                                     "DIODE", "NPN", "PNP", "NMOS", "PMOS", "VCVS",   "OPAMP"};

constexpr int kCodes[] = {1,  2,  3,  4,  5,  6,  7,  9,  10, 11, 12,
                          13, 14, 16, 17, 18, 19, 20, 21, 22, 23};

// Every coordinate within [-size/2, size - 1 - size/2], as centring leaves it.
bool Inside(int v, int size) {
    return v >= -(size / 2) && v <= size - 1 - size / 2;
}

void CheckSymbol(const TSymbol& s) {
    Check(s.Width > 0 && s.Height > 0, "a loaded symbol has no size");
    for (const auto& p : s.NodePoints)
        Check(Inside(p.X, s.Width) && Inside(p.Y, s.Height), "a pin lies outside the symbol");
    for (const auto& l : s.Lines)
        Check(Inside(l.X1, s.Width) && Inside(l.Y1, s.Height) && Inside(l.X2, s.Width) &&
                  Inside(l.Y2, s.Height),
              "a line leaves the symbol");
    for (const auto& a : s.Arcs) {
        const int r = std::abs(int{a.Radius});
        Check(Inside(a.CenterX - r, s.Width) && Inside(a.CenterX + r, s.Width) &&
                  Inside(a.CenterY - r, s.Height) && Inside(a.CenterY + r, s.Height),
              "an arc's circle leaves the symbol");
    }
}

void CheckLoaded(const TComponentDef& def) {
    Check(!def.Name.empty(), "a loaded component has no name");
    Check(def.Symbol.NodePoints.size() >= 2, "a loaded component has fewer than two pins");
    CheckSymbol(def.Symbol);
    Check(def.Parameters.DefText && !def.Parameters.DefText->empty() &&
              def.Parameters.DefText->front() != '\\',
          "a loaded component has no usable definition text");
    for (const auto& param : def.Parameters.Params) {
        if (param.Kind != tervan::pkModel && param.Kind != tervan::pkCircuit)
            continue;
        Check(param.LibraryFile && param.DefaultName, "a library parameter has no file or name");
        const auto first = param.Kind == tervan::pkModel
                               ? tervan::FirstModelName(*param.LibraryFile)
                               : tervan::FirstSubcircuitName(*param.LibraryFile);
        Check(first.has_value(), "a library parameter's file holds no name");
        Check(*param.DefaultName == (param.Optional ? std::string("<none>") : *first),
              "a library parameter's default name is not the file's first");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tervan::fuzz::InstallQuietSink();
    const std::optional<std::string> dir = tervan::GetEnv("TERVAN_PROGRAM_DIR");
    tervan::InitialiseSettings(dir ? *dir : tervan::ExecutableDirectory());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tervan::ProfileFile profile =
        tervan::ProfileFile::FromText(std::string(tervan::fuzz::Bytes(data, size)));
    tervan::ReleaseComponentLibrary();
    for (auto& def : tervan::MakeBuiltinDefinitions())
        tervan::ComponentLibrary.Append(std::move(def));

    tervan::TLibraryFileScope scope;
    for (const char* section : kSections) {
        auto def = std::make_unique<TComponentDef>();
        const int code = tervan::LoadComponent(profile, section, *def);
        if (code != 0) {
            Check(std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes),
                  "a refused component has an unknown code");
            continue;
        }
        CheckLoaded(*def);
        tervan::ComponentLibrary.Append(std::move(def));
    }
    const auto& library = tervan::ComponentLibrary;
    for (std::size_t i = 0; i < library.Count(); ++i) {
        for (std::size_t j = i + 1; j < library.Count(); ++j)
            Check(!tervan::EqualsNoCase(library.At(i).Name, library.At(j).Name),
                  "two components of the library have the same name");
    }
    return 0;
}
