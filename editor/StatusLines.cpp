/*
 * Composes the two status lines from the editing mode, the number of selected objects and the
 * design. ComposeStatus picks the texts; where one object matters it calls ObjectDescription,
 * which describes the first selected object that is not a wire. Nothing is stored here: the caller
 * passes in the previous lines, which some modes hand back unchanged.
 */
#include "editor/StatusLines.h"

#include "library/ComponentDef.h"
#include "model/Component.h"
#include "model/Design.h"
#include "model/Meter.h"
#include "model/Wire.h"
#include "shell/TextUtils.h"

#include <array>

namespace tervan {

namespace {

// Indexed directly by a meter's MeterMode, so the order must not change: 0 to 5 are the voltage
// texts, 6 to 11 the current ones. Mode 8 gives "A-Meter, Imaginary part, ".
constexpr std::array<const char*, 12> MeterTexts = {
    "V-Meter, Voltage, ",   "V-Meter, Real part, ", "V-Meter, Imaginary part, ",
    "V-Meter, Magnitude, ", "V-Meter, Phase, ",     "V-Meter, Decibels, ",
    "A-Meter, Current, ",   "A-Meter, Real part, ", "A-Meter, Imaginary part, ",
    "A-Meter, Magnitude, ", "A-Meter, Phase, ",     "A-Meter, Decibels, ",
};

// The Number of the first selected wire (the one being drawn).
std::string DrawnWireNumber(const TDesign& design) {
    for (const TSchematicObject* object : design.Objects)
        if (object->Kind() == okWire && object->State == osSelected)
            return std::to_string(static_cast<const TWire*>(object)->Number);
    // With no selected wire the text shows the NoNumber value.
    return std::to_string(NoNumber);
}

} // namespace

std::string ObjectDescription(const TDesign& design) {
    for (TSchematicObject* object : design.Objects) {
        // Wires are passed over, so a selection of wires alone gives an empty description.
        if (object->Kind() == okWire || object->State != osSelected)
            continue;
        const TComponent* component = AsComponent(object);
        if (!component)
            return {};
        std::string text;
        if (object->Kind() == okMeter) {
            const auto mode = static_cast<const TMeter*>(component)->MeterMode;
            // A mode beyond the table adds no text, and the description starts with the meter's
            // name.
            text = mode < MeterTexts.size() ? MeterTexts[mode] : "";
            text += component->Name.value_or("");
        } else {
            if (component->Definition) {
                // Works on a copy; the definition keeps its ampersands.
                text = component->Definition->Name;
                StripAmpersands(text);
            }
            if (component->Name)
                text += ", " + *component->Name;
            // Empty values are dropped without a placeholder, so the position in the text does not
            // tell which parameter a value belongs to.
            for (const auto& value : component->Values)
                if (value)
                    text += "," + *value;
        }
        text += " ( Nodes:";
        for (const TPinRecord& pin : component->Pins)
            text += std::to_string(pin.Number) + ",";
        // Replaces the last character, the comma after the final pin: pins 3 and 4 end as " (
        // Nodes:3,4)". Without pins it is the colon that is replaced, giving " ( Nodes)".
        text.back() = ')';
        return text;
    }
    return {};
}

// An empty optional means that there is no status for the mode, which differs from two empty
// lines.
std::optional<TStatusLines> ComposeStatus(TEditMode mode, const TDesign& design,
                                          const TStatusLines& previous) {
    const unsigned selected = design.SelectedCount;
    switch (mode) {
    case emReady:
        if (selected == 0)
            return TStatusLines{"Window ready :", design.FileName};
        // If the one selected object is a wire, the second line stays empty, as ObjectDescription
        // skips wires.
        if (selected == 1)
            return TStatusLines{"1 Object selected :", ObjectDescription(design)};
        return TStatusLines{std::to_string(selected) + " objects selected", ""};
    case emPickObject:
    case emPickSelected:
        // Zero counts as one here, and the description is then empty.
        if (selected <= 1)
            return TStatusLines{"Selecting one object :", ObjectDescription(design)};
        return TStatusLines{"Selecting multiple objects / About to move", ""};
    case emMoving:
        if (selected < 2)
            return TStatusLines{"Moving selected object.", ""};
        return TStatusLines{"Moving " + std::to_string(selected) + " objects.", ""};
    case emArmOutsideBorder:
        return TStatusLines{"About to select outside a rectangle,", "with the border included."};
    case emArmOutside:
        return TStatusLines{"About to select outside a rectangle,", "without the border."};
    case emArmInsideBorder:
        return TStatusLines{"About to select inside a rectangle,", "with the border included."};
    case emArmInside:
        return TStatusLines{"About to select inside a rectangle,", "without the border."};
    case emRectOutsideBorder:
        return TStatusLines{"Selecting outside a rectangle,with the border included.", ""};
    case emRectOutside:
        return TStatusLines{"Selecting outside a rectangle,without the border.", ""};
    case emRectInsideBorder:
        return TStatusLines{"Selecting inside a rectangle,with the border included.", ""};
    case emRectInside:
        return TStatusLines{"Selecting inside a rectangle,without the border.", ""};
    case emWireArmed:
        return TStatusLines{"About to draw a new wire.", ""};
    // The wire being drawn is found through its selected state, so its number can be shown while
    // it grows.
    case emWireDrawing:
        return TStatusLines{"Drawing wire with an ID of " + DrawnWireNumber(design), ""};
    case emBusy:
        return TStatusLines{"Please wait while processing...", ""};
    case emPickAlt:
    case emMirroring:
    case emRotating:
        // These modes have no text of their own and keep what was shown before.
        return previous;
    // Listed by name instead of under a default, so that a compiler can warn when a new mode is
    // not handled.
    case emDestroying:
        break;
    }
    return std::nullopt;
}

} // namespace tervan
