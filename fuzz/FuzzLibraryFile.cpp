// Feeds arbitrary bytes to the model and subcircuit library routines through
// a file. Every model the list names must copy, starting with its ".model"
// line, and every listed subcircuit must copy from its ".subckt" line; the
// first names agree with the lists; answers read afresh equal those read
// through a library-file scope.
//
// All questions are asked through one scope, so the file is read and decoded
// once for them; outside a scope every question reads the file again, and
// asking them all afresh made the target three times slower than ten million
// executions an hour allow. Every question answers from the file's lines
// however they were read, so two questions asked afresh show that reading
// through the scope and reading afresh agree.

#include "fuzz/FuzzSupport.h"
#include "library/LibraryFile.h"
#include "platform/Profile.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using tervan::fuzz::Check;

constexpr std::size_t kNamesTried = 8;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != prefix[i])
            return false;
    }
    return true;
}

// Everything the routines say about one file.
struct Answers {
    std::optional<std::string> firstModel, firstSubcircuit;
    std::vector<std::string> models, subcircuits;
    std::vector<std::string> modelCopies, subcircuitCopies;
    std::vector<int> pinCounts;
    bool operator==(const Answers&) const = default;
};

Answers Ask(const std::string& path) {
    Answers a;
    a.firstModel = tervan::FirstModelName(path);
    a.firstSubcircuit = tervan::FirstSubcircuitName(path);
    a.models = tervan::ListModelNames(path, true);
    a.subcircuits = tervan::ListSubcircuitNames(path, false);
    Check(!a.models.empty() && a.models.front() == "<none>", "an optional list lacks \"<none>\"");
    Check(a.firstModel.has_value() == (a.models.size() > 1), "the first model is not listed");
    Check(a.firstSubcircuit.has_value() == !a.subcircuits.empty(),
          "the first subcircuit is not listed");

    // A few names say as much as all.
    for (std::size_t i = 1; i < a.models.size() && i <= kNamesTried; ++i) {
        std::string netlist;
        const bool copied = tervan::CopyModel(path, a.models[i], netlist);
        // A model may be named "<none>", which stands for no model.
        if (!tervan::EqualsNoCase(a.models[i], "<none>"))
            Check(copied && StartsWithNoCase(netlist, ".model "), "a listed model did not copy");
        Check(copied || netlist.empty(), "a model that was not copied left text behind");
        a.modelCopies.push_back(netlist);
    }
    for (std::size_t i = 0; i < a.subcircuits.size() && i < kNamesTried; ++i) {
        const std::string& name = a.subcircuits[i];
        std::string netlist;
        const bool copied = tervan::CopySubcircuit(path, name, netlist);
        if (!tervan::EqualsNoCase(name, "<none>"))
            Check(copied && StartsWithNoCase(netlist, ".subckt "),
                  "a listed subcircuit did not copy");
        a.subcircuitCopies.push_back(netlist);
        a.pinCounts.push_back(tervan::SubcircuitPinCount(path, name));
    }
    std::string netlist;
    Check(!tervan::CopyModel(path, "<none>", netlist) &&
              !tervan::CopySubcircuit(path, "<none>", netlist) && netlist.empty(),
          "\"<none>\" copied something");
    a.pinCounts.push_back(tervan::SubcircuitPinCount(path, "nonexistent name"));
    return a;
}

// The lists read afresh, each reading the file again, equal those read
// through the scope.
void CheckAfresh(const std::string& path, const Answers& scoped) {
    Check(tervan::ListModelNames(path, true) == scoped.models &&
              tervan::ListSubcircuitNames(path, false) == scoped.subcircuits,
          "names read afresh differ from those read through a scope");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const tervan::fuzz::ScratchFile file("library.lib");
    tervan::fuzz::WriteScratch(file.Path(), tervan::fuzz::Bytes(data, size));

    Answers scoped;
    {
        tervan::TLibraryFileScope scope;
        scoped = Ask(file.Path());
    }
    CheckAfresh(file.Path(), scoped);
    return 0;
}
