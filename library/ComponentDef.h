#pragma once

#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tervan {

enum TParamKind : std::uint8_t { pkValue = 0, pkString = 1, pkModel = 2, pkCircuit = 3 };

// One value, string, model or circuit reference of a definition text, in the
// order of appearance; a placed component holds one value text per entry.
struct TParamDef {
    TParamKind Kind = pkValue;
    bool Optional = false;
    std::optional<std::string> Prefix;
    std::optional<std::string> Suffix;
    std::optional<std::string> Label;       // pkValue, pkString
    std::optional<std::string> Unit;        // pkValue
    std::optional<std::string> LibraryFile; // pkModel, pkCircuit: full path
    // pkModel, pkCircuit: the first name of the file, "<none>" when optional,
    // then the name last chosen in the properties dialog; none for the
    // generated subcircuit definitions.
    std::optional<std::string> DefaultName;
};

struct TSymbolLine {
    std::int16_t X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

// StartX/StartY and EndX/EndY are the offsets of the two end points from the
// centre, ten times larger than symbol units.
struct TSymbolArc {
    std::int16_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    std::int16_t StartAngle = 0, EndAngle = 0;
    std::int16_t Radius = 0;
    std::int16_t CenterX = 0, CenterY = 0;
};

// A component's drawing, relative to its centre once loaded; y points up.
struct TSymbol {
    std::int16_t Width = 0;
    std::int16_t Height = 0;
    std::vector<TSymbolLine> Lines;
    std::vector<TSymbolArc> Arcs;
    std::vector<TPoint> NodePoints; // the pins, in netlist order
};

struct TParamBlock {
    std::optional<std::string> DefText; // none for the four built-ins
    std::vector<TParamDef> Params;
};

// One entry of the component library.
struct TComponentDef {
    std::string Name; // menu text, "&" before the accelerator letter
    TSymbol Symbol;
    TParamBlock Parameters;
};

} // namespace tervan
