/*
 * Places subcircuits on box symbols chosen by pin count alone, so subcircuits with the same number
 * of pins share one library definition. Placing reads the pin count for the name, looks for a
 * generated definition and builds one only when the search fails. The subcircuit's own name goes
 * into the placed object, not into the shared definition. The search recognises a definition by
 * its generated name and its pin count, so finder and builder must keep using the same name
 * function.
 */
#include "model/Subcircuit.h"

#include "library/ComponentLibrary.h"
#include "library/LibraryFile.h"
#include "library/LibraryLoader.h"
#include "library/SymbolGeometry.h"
#include "shell/Settings.h"

#include <memory>
#include <string>

namespace tervan {

namespace {

std::string GeneratedName(int pinCount) {
    return " Subcircuit" + std::to_string(pinCount);
}

// Narrows without clamping, so callers must stay in range. At 6500 pins the left side has 3250 and
// the box height is 32510, still below 32767.
std::int16_t Coord(int value) {
    return static_cast<std::int16_t>(value);
}

} // namespace

TSubcircuit* TSubcircuit::Place(TDesign& owner, const std::string& subcircuitName, TPoint position,
                                int nameNumber) {
    int pins = SubcircuitPinCount(subcircuitName);
    if (pins <= 0)
        return nullptr;
    int index = SubcircuitDefinitionFor(pins);
    if (index < 0)
        return nullptr;
    TSubcircuit* placed =
        PlaceDefinition(owner, static_cast<std::size_t>(index), position, nameNumber);
    if (placed && !placed->Values.empty())
        placed->Values[0] = subcircuitName;
    return placed;
}

int FindSubcircuitDefinition(int pinCount) {
    if (pinCount < 1)
        return -1;
    std::string name = GeneratedName(pinCount);
    // Testing before the decrement lets the unsigned index run down to 0 and makes an empty
    // library end the loop at once.
    for (std::size_t i = ComponentLibrary.Count(); i-- > 0;) {
        const TComponentDef& def = ComponentLibrary.At(i);
        if (def.Name == name && def.Symbol.NodePoints.size() == static_cast<std::size_t>(pinCount))
            return static_cast<int>(i);
    }
    return -1;
}

// The symbol: a box with a notch at the bottom, (n + 1) div 2 pins on the
// left numbered upwards and n div 2 on the right numbered downwards.
int MakeSubcircuitDefinition(int pinCount) {
    if (pinCount < 1 || pinCount > MaxSubcircuitPins)
        return -1;
    // For 5 pins: left 3, right 2, height 40 and shift 5. The left pins sit at y 10, 20, 30 and
    // the right ones at 25 and 15, centred against the left.
    const int left = (pinCount + 1) / 2;
    const int right = pinCount / 2;
    const int height = 10 * left + 10;
    const int oddShift = pinCount % 2 == 1 ? 5 : 0;

    auto def = std::make_unique<TComponentDef>();
    def->Name = GeneratedName(pinCount);
    TSymbol& symbol = def->Symbol;
    symbol.Lines = {{20, 0, 20, Coord(height)},
                    {20, Coord(height), 50, Coord(height)},
                    {50, Coord(height), 50, 0},
                    {50, 0, 20, 0}};
    for (int i = 1; i <= left; ++i)
        symbol.Lines.push_back({0, Coord(10 * i), 20, Coord(10 * i)});
    for (int i = right; i >= 1; --i)
        symbol.Lines.push_back({50, Coord(10 * i + oddShift), 70, Coord(10 * i + oddShift)});
    if (auto notch = MakeSymbolArc(35, 0, 5, 0, 180))
        symbol.Arcs.push_back(*notch);
    // The connection points follow the same order and coordinates as the leads above, so each lies
    // on the outer end of its lead.
    for (int i = 1; i <= left; ++i)
        symbol.NodePoints.push_back({0, Coord(10 * i)});
    for (int i = right; i >= 1; --i)
        symbol.NodePoints.push_back({70, Coord(10 * i + oddShift)});

    def->Parameters.DefText = "X \\nodes \\circuit";
    TParamDef circuit;
    circuit.Kind = pkCircuit;
    circuit.Optional = false;
    circuit.LibraryFile = Settings.SubcktPath;
    def->Parameters.Params.push_back(std::move(circuit));
    return AppendGeneratedDefinition(std::move(def));
}

int SubcircuitDefinitionFor(int pinCount) {
    int index = FindSubcircuitDefinition(pinCount);
    return index >= 0 ? index : MakeSubcircuitDefinition(pinCount);
}

} // namespace tervan
