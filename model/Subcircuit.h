#pragma once

#include "model/Component.h"

#include <string>

namespace tervan {

// A subcircuit of the global subcircuit file placed as an "X" element on the
// generated symbol for its number of pins. Values[0] holds the subcircuit's name.
class TSubcircuit final : public TComponent {
public:
    explicit TSubcircuit(TDesign& owner) : TComponent(owner) {}
    // Null when the global subcircuit file holds no subcircuit of that name
    // (or the lists are full).
    static TSubcircuit* Place(TDesign& owner, const std::string& subcircuitName, TPoint position,
                              int nameNumber);
    TObjectKind Kind() const override { return okSubcircuit; }

private:
    static TSubcircuit* PlaceDefinition(TDesign& owner, std::size_t libraryIndex, TPoint position,
                                        int nameNumber);
};

// The most pins a generated subcircuit symbol can have within 16-bit coordinates.
inline constexpr int MaxSubcircuitPins = 6500;

// The library index of the generated definition for n pins, searching from
// the end of the library; -1 when there is none.
int FindSubcircuitDefinition(int pinCount);
// Builds the definition for n pins, appends it and returns its index; -1
// (nothing appended) for n < 1 or n > MaxSubcircuitPins.
int MakeSubcircuitDefinition(int pinCount);
// Find, or make when there is none.
int SubcircuitDefinitionFor(int pinCount);

} // namespace tervan
