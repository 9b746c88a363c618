#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tervan {

class TDesign;
class TSchematicObject;

// What a properties dialog's OK gives its editor: the object and the values
// to store in it. The editor stores them when it takes the result, so a
// result that arrives while the design is being written to a netlist waits
// with everything else.
struct TPropertiesResult {
    TSchematicObject* Object = nullptr;
    std::string Name;
    // A component's parameter values, one per parameter of its definition;
    // none for an empty field. Only the entries named in Changed are stored.
    std::vector<std::optional<std::string>> Values;
    std::vector<std::size_t> Changed;
    // The models and subcircuits chosen, by parameter index: they become the
    // definition's DefaultName for components placed later.
    std::vector<std::pair<std::size_t, std::string>> Defaults;
    std::optional<std::uint8_t> MeterMode; // a meter's setting
};

// Stores the result into its object; false (nothing stored) when the object
// is no longer in the design.
bool StoreProperties(TDesign& design, const TPropertiesResult& result);

} // namespace tervan
