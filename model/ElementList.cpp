/*
 * Flattens a design's components into arrays in one pass over its objects. An element finds its
 * values and pins by first index and count, which works because all of them are added before the
 * next element begins. Names and values stay views into the design's strings, while the title and
 * file name are copied.
 */
#include "model/ElementList.h"

#include "model/Component.h"
#include "model/Design.h"
#include "model/Meter.h"

namespace tervan {

void TElementList::Reserve(std::size_t elements, std::size_t values, std::size_t pins,
                           std::size_t textBytes) {
    Elements.reserve(elements);
    values_.reserve(values);
    pins_.reserve(pins);
    texts_.Reserve(textBytes);
}

TElementList TElementList::FromDesign(const TDesign& design, const TComponent* source) {
    TElementList list;
    list.Title = design.Title;
    list.FileName = design.FileName;
    std::uint32_t index = 0;
    for (const TSchematicObject* object : design.Objects) {
        // Counted before the kind test, so a component that follows one wire is element 0 with
        // ObjectIndex 1.
        const std::uint32_t at = index++;
        if (!IsComponentKind(object->Kind()))
            continue;
        const auto* c = static_cast<const TComponent*>(object);
        // The size before the append is the index this component is about to get.
        if (c == source)
            list.Source = static_cast<int>(list.Elements.size());
        TElement& e = list.Elements.emplace_back();
        e.Kind = c->Kind();
        e.State = c->State;
        e.Angle = c->Angle;
        if (e.Kind == okMeter)
            e.MeterMode = static_cast<const TMeter*>(c)->MeterMode;
        e.Mirrored = c->Mirrored;
        e.Position = c->Position;
        e.ObjectIndex = at;
        e.Name = c->Name ? std::string_view(*c->Name) : std::string_view();
        e.Definition = c->Definition;
        e.FirstValue = list.ValueEnd();
        // A missing value still takes a slot, which keeps the values lined up with the component's
        // own.
        for (const std::optional<std::string>& value : c->Values)
            list.AddValue(value ? std::optional<std::string_view>(*value) : std::nullopt);
        e.ValueCount = static_cast<std::uint32_t>(c->Values.size());
        e.FirstPin = list.PinEnd();
        for (const TPinRecord& pin : c->Pins)
            list.AddPin(pin.Number);
        e.PinCount = static_cast<std::uint32_t>(c->Pins.size());
    }
    list.ObjectCount = index;
    return list;
}

} // namespace tervan
