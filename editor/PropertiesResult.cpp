/*
 * Copies a dialog's result into the object it was made for, after making sure that the design
 * still lists that object.
 */
#include "editor/PropertiesResult.h"

#include "library/ComponentDef.h"
#include "model/Component.h"
#include "model/Design.h"
#include "model/Meter.h"

#include <algorithm>

namespace tervan {

bool StoreProperties(TDesign& design, const TPropertiesResult& result) {
    // The object is searched for by address and not touched until found, since it may have been
    // deleted while the result waited.
    const auto listed = std::find(design.Objects.begin(), design.Objects.end(), result.Object);
    TComponent* component = AsComponent(listed == design.Objects.end() ? nullptr : *listed);
    if (!component)
        return false;
    component->Name = result.Name;
    for (std::size_t i : result.Changed) {
        if (i >= result.Values.size())
            continue;
        // Grows only as far as needed: storing index 3 into two values makes four, with index 2
        // left empty.
        if (component->Values.size() <= i)
            component->Values.resize(i + 1);
        component->Values[i] = result.Values[i];
    }
    if (TComponentDef* def = component->Definition)
        for (const auto& [i, name] : result.Defaults)
            if (i < def->Parameters.Params.size())
                def->Parameters.Params[i].DefaultName = name;
    if (result.MeterMode && component->Kind() == okMeter)
        static_cast<TMeter*>(component)->MeterMode = *result.MeterMode;
    return true;
}

} // namespace tervan
