/*
 * Finds free names by drawing numbers from the design's counter until one gives a name outside a
 * set of upper-cased names. The set is read from the design once, at construction.
 */
#include "model/UniqueNames.h"

#include "model/Component.h"
#include "model/Design.h"

namespace tervan {

namespace {

std::string Folded(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return name;
}

} // namespace

TUniqueNames::TUniqueNames(const TDesign& design) {
    for (TSchematicObject* object : design.Objects)
        if (const TComponent* component = AsComponent(object); component && component->Name)
            used_.insert(Folded(*component->Name));
}

bool TUniqueNames::Contains(const std::string& name) const {
    return used_.contains(Folded(name));
}

int TUniqueNames::Take(TDesign& design, std::size_t libraryIndex, const TNameFor& nameFor) {
    int number = design.TakeNameNumber(libraryIndex);
    for (;;) {
        // No name means no possible clash, so the first number stands.
        std::optional<std::string> name = nameFor(number);
        if (!name)
            return number;
        // The insert both tests and reserves the name: with V1 and V2 used, a counter at 1 yields
        // 3.
        if (used_.insert(Folded(*name)).second)
            break;
        number = design.TakeNameNumber(libraryIndex);
    }
    return number;
}

} // namespace tervan
