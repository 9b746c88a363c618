#pragma once

#include "platform/Types.h"
#include "simulation/DesignDocument.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tervan {

class TComponent;
class TMeter;

// Builds a design in code the way a user builds it in the editor: components
// placed from the library with their counters' names, wires drawn with the
// editor's wire gesture between pin points (a corner where the two ends are
// not in line), everything deselected at the end. Needs the component
// library loaded.
class TDesignBuilder {
public:
    explicit TDesignBuilder(TDesignDocument& document) : document_(document) {}

    // Places the library definition of that name (compared without regard to
    // case) and sets its values, in parameter order; a missing value keeps
    // the placement default. Null when there is no such definition.
    TComponent* Place(const std::string& definitionName, TPoint position,
                      const std::vector<std::optional<std::string>>& values = {});
    TComponent* PlaceGround(TPoint position);
    // A V-Meter (modes 0 ... 5) or an A-Meter (6 ... 11).
    TMeter* PlaceMeter(std::uint8_t mode, TPoint position);
    // A subcircuit of the global subcircuit file.
    TComponent* PlaceSubcircuit(const std::string& name, TPoint position);

    // Renames a component, as the properties dialog does; the counters
    // number each definition apart, so two kinds of voltage source both
    // start at V1.
    static void Rename(TComponent* component, const std::string& name);

    // The design point of a component's pin.
    static TPoint Pin(const TComponent* component, std::size_t pin);

    // Draws a wire from one point to another: first along the longer
    // direction, then the other (the editor's automatic corner).
    void Wire(TPoint from, TPoint to);
    void Wire(const TComponent* a, std::size_t pinA, const TComponent* b, std::size_t pinB);
    // From a pin to a point (a node or a point on a wire).
    void Wire(const TComponent* a, std::size_t pinA, TPoint to);

    // Deselects everything, as a finished drawing is. False when something
    // could not be placed or a wire could not be drawn.
    bool Finish();

private:
    TComponent* Placed(TComponent* component);

    TDesignDocument& document_;
    bool ok_ = true;
};

} // namespace tervan
