/*
 * Reads one design file and prints it as a JSON object. Run fills a document, and DesignJson walks
 * it, handing each object to WireJson or ComponentJson by its kind. Pointers between objects and
 * nodes come out as indexes into the design's Nodes and Objects lists, so the order of those lists
 * carries meaning for whoever reads the output. The command registers itself before main.
 */
#include "cli/CliCommand.h"
#include "cli/SettingsJson.h"
#include "library/ComponentDef.h"
#include "model/Component.h"
#include "model/Meter.h"
#include "model/Node.h"
#include "model/Wire.h"
#include "simulation/DesignDocument.h"

namespace tervan::cli {

namespace {

using Json = nlohmann::ordered_json;

Json Point(TPoint p) {
    return Json::array({p.X, p.Y});
}

// An analysis text: empty is how the file keeps an absent one.
Json Field(const std::string& text) {
    return text.empty() ? Json(nullptr) : Json(text);
}

Json ComponentJson(const TDesignDocument& doc, const TComponent& c) {
    // Indexed by Kind(), so the order must follow the numbering of the kinds; a new kind needs its
    // text at the matching place.
    static const char* const kinds[] = {"wire",  "component", "ground",
                                        "meter", "node",      "subcircuit"};
    Json out;
    out["kind"] = kinds[c.Kind()];
    out["state"] = c.State;
    out["angle"] = c.Angle;
    out["name"] = TextOrNull(c.Name);
    out["definition"] = c.Definition ? Json(c.Definition->Name) : Json(nullptr);
    Json values = Json::array();
    for (const auto& value : c.Values)
        values.push_back(TextOrNull(value));
    out["values"] = std::move(values);
    Json pins = Json::array();
    // A pin gives two different figures: its own net number, and the position of its node in the
    // Nodes list.
    for (const TPinRecord& pin : c.Pins)
        pins.push_back({{"number", pin.Number}, {"node", doc.Design.Nodes.IndexOf(pin.Node)}});
    out["pins"] = std::move(pins);
    out["mirrored"] = c.Mirrored;
    out["position"] = Point(c.Position);
    // The kind is tested before the cast, since only a meter has this field; for other kinds the
    // key is left out, not set to null.
    if (c.Kind() == okMeter)
        out["meterMode"] = static_cast<const TMeter&>(c).MeterMode;
    return out;
}

Json WireJson(const TDesignDocument& doc, const TWire& w) {
    Json out;
    out["kind"] = "wire";
    out["state"] = w.State;
    out["angle"] = w.Angle;
    out["number"] = w.Number;
    out["end1"] = Point(w.End1);
    out["end2"] = Point(w.End2);
    // These indexes lead from a wire to its nodes; the attached list of a node leads back to its
    // objects.
    out["node1"] = doc.Design.Nodes.IndexOf(w.Node1);
    out["node2"] = doc.Design.Nodes.IndexOf(w.Node2);
    return out;
}

Json DesignJson(const TDesignDocument& doc) {
    const TDesign& d = doc.Design;
    const TAnalysisSettings& a = doc.Analyses;
    // Json is the ordered variant, so keys print in the order they are assigned here, and moving a
    // line changes the output.
    Json out;
    out["title"] = TextOrNull(d.Title);
    out["fileName"] = d.FileName;
    out["zoom"] = doc.View.Zoom;
    out["scroll"] = {{"xPos", doc.View.XPos},
                     {"xRange", doc.View.XRange},
                     {"yPos", doc.View.YPos},
                     {"yRange", doc.View.YRange}};
    out["ac"] = {{"enabled", a.AC.Enabled},
                 {"sweepType", a.AC.SweepType},
                 {"points", Field(a.AC.Points)},
                 {"start", Field(a.AC.StartFrequency)},
                 {"stop", Field(a.AC.StopFrequency)}};
    // The source is a pointer to an object of the design and prints as its index: the fourth
    // object gives 3, and no source gives -1.
    out["dc"] = {{"enabled", a.DC.Enabled},
                 {"source", a.DC.Source ? d.Objects.IndexOf(a.DC.Source) : -1},
                 {"step", Field(a.DC.Step)},
                 {"start", Field(a.DC.StartVoltage)},
                 {"stop", Field(a.DC.StopVoltage)}};
    out["tran"] = {{"enabled", a.Tran.Enabled},
                   {"printStep", Field(a.Tran.PrintStep)},
                   {"stopTime", Field(a.Tran.StopTime)},
                   {"noPrintTime", Field(a.Tran.NoPrintTime)},
                   {"stepCeiling", Field(a.Tran.StepCeiling)}};
    out["nextNode"] = d.NextNode;
    out["selectedCount"] = d.SelectedCount;
    Json nodes = Json::array();
    for (const TNode* node : d.Nodes) {
        Json attached = Json::array();
        for (const TSchematicObject* object : node->Attached)
            attached.push_back(d.Objects.IndexOf(object));
        nodes.push_back({{"state", node->State},
                         {"angle", node->Angle},
                         {"position", Point(node->Position)},
                         {"number", node->Number},
                         {"attached", std::move(attached)}});
    }
    out["nodes"] = std::move(nodes);
    Json objects = Json::array();
    // The static casts rest on Kind() alone, so it has to agree with the object's real class.
    for (const TSchematicObject* object : d.Objects) {
        if (object->Kind() == okWire)
            objects.push_back(WireJson(doc, static_cast<const TWire&>(*object)));
        else if (IsComponentKind(object->Kind()))
            objects.push_back(ComponentJson(doc, static_cast<const TComponent&>(*object)));
    }
    out["objects"] = std::move(objects);
    return out;
}

// design FILE.gef: reads a design with the program directory's library and
// prints it as JSON; a file that cannot be read gives its box and status 1.
int Run(CliContext& context) {
    // A leading dash is taken for an option and gives the usage status; a file so named can be
    // passed as ./-name.gef.
    if (context.args.size() != 1 || context.args[0].starts_with("-"))
        return kExitUsage;
    const std::string& path = context.args[0];
    TDesignDocument doc;
    const int status = doc.Read(path);
    if (status != dfOk) {
        ShowDesignReadError(status);
        return kExitFailure;
    }
    // Set before DesignJson, which prints it: the output shows the path as it was given, not made
    // absolute.
    doc.Design.FileName = path;
    PrintJson(DesignJson(doc));
    return kExitOk;
}

// No library argument is passed, so the default, Load, applies; Run needs the component library in
// place when it reads the design.
const CommandRegistration reg{"design", "design FILE.gef", &Run};

} // namespace

} // namespace tervan::cli
