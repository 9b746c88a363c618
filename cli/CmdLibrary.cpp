/*
 * Prints the loaded component library to stdout as one JSON array. Run walks the library by index
 * and hands each definition to DefinitionJson, which flattens the symbol's geometry and the
 * parameter list into an object. ordered_json writes keys in the order they are inserted, so the
 * order of the assignments is the order of the output.
 */
#include "cli/CliCommand.h"
#include "cli/SettingsJson.h"
#include "library/ComponentLibrary.h"

namespace tervan::cli {

namespace {

using nlohmann::ordered_json;

const char* KindName(TParamKind kind) {
    switch (kind) {
    case pkValue:
        return "value";
    case pkString:
        return "string";
    case pkModel:
        return "model";
    case pkCircuit:
        return "circuit";
    }
    // Reached only for a kind that matches none of the cases above; it is then reported as a plain
    // value.
    return "value";
}

ordered_json Pair(std::int16_t x, std::int16_t y) {
    return ordered_json::array({x, y});
}

ordered_json DefinitionJson(std::size_t index, const TComponentDef& def) {
    const TSymbol& s = def.Symbol;
    // Built with array() because a default-constructed value would print as null: a symbol without
    // pins gives an empty list.
    ordered_json pins = ordered_json::array();
    for (const TPoint& p : s.NodePoints)
        pins.push_back(Pair(p.X, p.Y));
    ordered_json lines = ordered_json::array();
    for (const TSymbolLine& l : s.Lines)
        lines.push_back(ordered_json::array({l.X1, l.Y1, l.X2, l.Y2}));
    ordered_json arcs = ordered_json::array();
    for (const TSymbolArc& a : s.Arcs) {
        ordered_json arc;
        arc["centre"] = Pair(a.CenterX, a.CenterY);
        arc["radius"] = a.Radius;
        arc["start"] = a.StartAngle;
        arc["end"] = a.EndAngle;
        arc["startVector"] = Pair(a.StartX, a.StartY);
        arc["endVector"] = Pair(a.EndX, a.EndY);
        arcs.push_back(std::move(arc));
    }
    ordered_json params = ordered_json::array();
    for (const TParamDef& p : def.Parameters.Params) {
        ordered_json param;
        param["kind"] = KindName(p.Kind);
        param["optional"] = p.Optional;
        // An absent text becomes null, so a reader can tell it from a text that is present but
        // empty.
        param["label"] = TextOrNull(p.Label);
        param["unit"] = TextOrNull(p.Unit);
        param["prefix"] = TextOrNull(p.Prefix);
        param["suffix"] = TextOrNull(p.Suffix);
        param["file"] = TextOrNull(p.LibraryFile);
        param["default"] = TextOrNull(p.DefaultName);
        params.push_back(std::move(param));
    }
    ordered_json out;
    // The position in library order, the same number that At takes.
    out["index"] = index;
    out["name"] = def.Name;
    out["width"] = s.Width;
    out["height"] = s.Height;
    out["pins"] = std::move(pins);
    out["lines"] = std::move(lines);
    out["arcs"] = std::move(arcs);
    out["def"] = TextOrNull(def.Parameters.DefText);
    out["params"] = std::move(params);
    return out;
}

// library: the component library as loaded at start-up, in library order.
// The boxes of rejected components are start-up reports, not failures of
// this command.
int Run(CliContext& context) {
    if (!context.args.empty())
        return kExitUsage;
    // An empty library therefore prints as [] and not as null.
    ordered_json out = ordered_json::array();
    for (std::size_t i = 0; i < ComponentLibrary.Count(); ++i)
        out.push_back(DefinitionJson(i, ComponentLibrary.At(i)));
    PrintJson(out);
    return kExitOk;
}

const CommandRegistration reg{"library", "library", &Run};

} // namespace

} // namespace tervan::cli
