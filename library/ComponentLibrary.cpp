/*
 * Holds the shared library and searches it from the front, by address or by name, so the earliest
 * match wins.
 */
#include "library/ComponentLibrary.h"

#include "platform/Profile.h"

namespace tervan {

TComponentLibrary ComponentLibrary;

int TComponentLibrary::IndexOf(const TComponentDef* def) const {
    for (std::size_t i = 0; i < defs_.size(); ++i) {
        if (defs_[i].get() == def)
            return static_cast<int>(i);
    }
    return -1;
}

TComponentDef* TComponentLibrary::FindByName(const std::string& name) const {
    for (const auto& d : defs_) {
        if (EqualsNoCase(d->Name, name))
            return d.get();
    }
    return nullptr;
}

TComponentDef& TComponentLibrary::Append(std::unique_ptr<TComponentDef> def) {
    // Growth moves only the owning pointers, so references to definitions stay valid.
    defs_.push_back(std::move(def));
    return *defs_.back();
}

} // namespace tervan
