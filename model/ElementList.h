#pragma once

#include "model/SchematicObject.h"
#include "model/TextArena.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tervan {

class TComponent;
class TDesign;
struct TComponentDef;

// One component of a design as a reader that only walks the components
// needs it (the netlist): its kind, texts as views, definition, values and
// pin numbers as slices of its list, the position for messages.
struct TElement {
    TObjectKind Kind = okComponent;
    TObjectState State = osSelected;
    std::uint8_t MeterMode = 0; // okMeter
    bool Mirrored = false;
    std::int16_t Angle = 0;
    TPoint Position;
    std::uint32_t ObjectIndex = 0; // the component's place among the design's Objects
    std::string_view Name;         // empty when it has none
    const TComponentDef* Definition = nullptr;
    std::uint32_t FirstValue = 0; // one value per parameter of the definition
    std::uint32_t ValueCount = 0;
    std::uint32_t FirstPin = 0;
    std::uint32_t PinCount = 0;
};

// The components of a design in Objects order, without the wires, nodes and
// the objects themselves: a few flat arrays where the design holds an object
// and two vectors a component. The texts are views into the list's own copy
// of them when it was read from a file, or into the design it was made from,
// which must then outlive it.
class TElementList {
public:
    TElementList() = default;
    TElementList(TElementList&&) = default;
    TElementList& operator=(TElementList&&) = default;

    // The list of a design's components; Source becomes the element of
    // source when it is among them.
    static TElementList FromDesign(const TDesign& design, const TComponent* source);

    std::optional<std::string> Title;
    std::string FileName;
    std::size_t ObjectCount = 0; // of the design: wires included
    int Source = -1;             // the element of the DC analysis' source, -1 for none
    std::vector<TElement> Elements;

    std::span<const std::optional<std::string_view>> Values(const TElement& e) const {
        return {values_.data() + e.FirstValue, e.ValueCount};
    }
    std::span<const std::uint16_t> Pins(const TElement& e) const {
        return {pins_.data() + e.FirstPin, e.PinCount};
    }
    const TElement* SourceElement() const {
        return Source >= 0 ? &Elements[static_cast<std::size_t>(Source)] : nullptr;
    }

    // Building: the next value or pin of the element being added.
    std::uint32_t ValueEnd() const { return static_cast<std::uint32_t>(values_.size()); }
    std::uint32_t PinEnd() const { return static_cast<std::uint32_t>(pins_.size()); }
    void AddValue(std::optional<std::string_view> value) { values_.push_back(value); }
    void AddPin(std::uint16_t number) { pins_.push_back(number); }
    // Room for that many elements, values, pins and bytes of texts.
    void Reserve(std::size_t elements, std::size_t values, std::size_t pins,
                 std::size_t textBytes = 0);
    // A copy the list keeps of a text its views may point into.
    std::string_view Keep(std::string_view text) { return texts_.Keep(text); }

private:
    std::vector<std::optional<std::string_view>> values_;
    std::vector<std::uint16_t> pins_;
    TTextArena texts_;
};

} // namespace tervan
