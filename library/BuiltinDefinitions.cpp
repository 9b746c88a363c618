/*
 * Builds the four definitions that exist without any settings entry, from coordinates held in
 * code. The two meters share one helper, which puts a letter between a common frame and scale;
 * ground and subcircuit are filled in directly. A drawn symbol is centred only once its strokes
 * and pins are complete, so both end up relative to one centre.
 */
#include "library/BuiltinDefinitions.h"

#include "library/SymbolGeometry.h"

#include <initializer_list>
#include <string>

namespace tervan {

namespace {

using Lines = std::initializer_list<TSymbolLine>;

// The meters' box, leads and dial; the letter follows, then the scale.
constexpr TSymbolLine kMeterFrame[] = {
    {0, 15, 28, 15},  {28, 15, 28, 45}, {28, 45, 0, 45},  {0, 45, 0, 15}, // box
    {14, 0, 14, 15},  {14, 45, 14, 60},                                   // leads
    {2, 45, 2, 29},   {2, 29, 26, 29},  {26, 29, 26, 45},                 // dial
    {14, 29, 22, 37},                                                     // needle
};
constexpr TSymbolLine kMeterScale[] = {
    {2, 41, 4, 39},   {5, 42, 6, 40},   {8, 41, 7, 43},   {11, 42, 11, 44}, {14, 42, 14, 44},
    {17, 42, 17, 44}, {20, 41, 21, 43}, {22, 40, 23, 42}, {24, 39, 26, 41},
};

std::unique_ptr<TComponentDef> Meter(const char* name, Lines letter) {
    auto def = std::make_unique<TComponentDef>();
    def->Name = name;
    auto& lines = def->Symbol.Lines;
    lines.assign(std::begin(kMeterFrame), std::end(kMeterFrame));
    lines.insert(lines.end(), letter);
    lines.insert(lines.end(), std::begin(kMeterScale), std::end(kMeterScale));
    // The pins sit on the outer ends of the two leads, in netlist order.
    def->Symbol.NodePoints = {{14, 0}, {14, 60}};
    CentreSymbol(def->Symbol);
    return def;
}

} // namespace

// The push order must match the index constants of TComponentLibrary, from VMeterIndex 0 to
// SubcircuitIndex 3.
std::vector<std::unique_ptr<TComponentDef>> MakeBuiltinDefinitions() {
    std::vector<std::unique_ptr<TComponentDef>> defs;
    defs.push_back(Meter("&V-Meter", {{10, 26, 14, 17}, {18, 26, 14, 17}}));
    defs.push_back(Meter("&A-Meter", {{14, 26, 10, 17}, {14, 26, 18, 17}, {12, 22, 16, 22}}));

    auto ground = std::make_unique<TComponentDef>();
    ground->Name = "&Ground";
    // The lead drops from the pin at y 20 to a closed bar, 20 wide and 1 high.
    ground->Symbol.Lines = {
        {10, 20, 10, 1}, {0, 0, 20, 0}, {0, 1, 20, 1}, {0, 0, 0, 1}, {20, 0, 20, 1}};
    ground->Symbol.NodePoints = {{10, 20}};
    CentreSymbol(ground->Symbol);
    defs.push_back(std::move(ground));

    // Without strokes or pins there is nothing to centre.
    auto subcircuit = std::make_unique<TComponentDef>();
    subcircuit->Name = "&Subcircuit";
    defs.push_back(std::move(subcircuit));
    return defs;
}

} // namespace tervan
