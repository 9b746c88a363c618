#pragma once

#include "library/ComponentDef.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace tervan {

class ProfileFile;

// The ordered library of component definitions. The index of a definition is
// its position (component menu command - 201); the first four entries are the
// built-in V-Meter, A-Meter, Ground and Subcircuit. Entries are never removed
// or reordered while the program runs, so references to them stay valid; the
// library grows only by generated subcircuit definitions.
class TComponentLibrary {
public:
    static constexpr std::size_t VMeterIndex = 0;
    static constexpr std::size_t AMeterIndex = 1;
    static constexpr std::size_t GroundIndex = 2;
    static constexpr std::size_t SubcircuitIndex = 3;

    std::size_t Count() const { return defs_.size(); }
    TComponentDef& At(std::size_t index) { return *defs_[index]; }
    const TComponentDef& At(std::size_t index) const { return *defs_[index]; }
    // The index of the definition, or -1 when it is not in the library.
    int IndexOf(const TComponentDef* def) const;
    // The definition with this name (compared without regard to case), or null.
    TComponentDef* FindByName(const std::string& name) const;

    TComponentDef& Append(std::unique_ptr<TComponentDef> def);
    void Clear() { defs_.clear(); }

private:
    std::vector<std::unique_ptr<TComponentDef>> defs_;
};

extern TComponentLibrary ComponentLibrary;

} // namespace tervan
