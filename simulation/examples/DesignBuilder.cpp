/*
 * Builds a design by placing library components and drawing wires through the same TWireDrawing
 * gesture calls throughout. Failures are not reported step by step: they clear ok_, which is never
 * set again, and Finish returns it. A caller can therefore place everything, wire it with the
 * pointers it got, null ones included, and check once at the end.
 */
#include "simulation/examples/DesignBuilder.h"

#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/DrawDevice.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Subcircuit.h"
#include "model/WireDrawing.h"
#include "platform/Profile.h"

namespace tervan {

namespace {

// Everything lies within the drawing area of the editor.
constexpr TRect kClip{-5000, 5000, 5000, -5000};
// The snapping distance of the wire gesture at 100 % zoom.
constexpr int kTolerance = 4;

// Compares the whole name, so a "&" in a library name must be given too. The first match wins.
int LibraryIndex(const std::string& name) {
    for (std::size_t i = 0; i < ComponentLibrary.Count(); ++i) {
        if (EqualsNoCase(ComponentLibrary.At(i).Name, name))
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

TComponent* TDesignBuilder::Placed(TComponent* component) {
    if (component)
        document_.Design.CountSelected(1);
    else
        ok_ = false;
    return component;
}

TComponent* TDesignBuilder::Place(const std::string& definitionName, TPoint position,
                                  const std::vector<std::optional<std::string>>& values) {
    const int index = LibraryIndex(definitionName);
    TDesign& design = document_.Design;
    // For an index of -1 this value is meaningless, but the conditional below then neither uses it
    // nor takes a name number.
    const auto i = static_cast<std::size_t>(index);
    TComponent* c = Placed(
        index < 0 ? nullptr : TComponent::Place(design, i, position, design.TakeNameNumber(i)));
    if (!c)
        return nullptr;
    // Stops at the shorter list, so surplus values are ignored.
    for (std::size_t v = 0; v < values.size() && v < c->Values.size(); ++v) {
        if (values[v])
            c->Values[v] = values[v];
    }
    return c;
}

TComponent* TDesignBuilder::PlaceGround(TPoint position) {
    TDesign& design = document_.Design;
    const std::size_t i = TComponentLibrary::GroundIndex;
    return Placed(TGround::Place(design, i, position, design.TakeNameNumber(i)));
}

TMeter* TDesignBuilder::PlaceMeter(std::uint8_t mode, TPoint position) {
    TDesign& design = document_.Design;
    const std::size_t i =
        mode < 6 ? TComponentLibrary::VMeterIndex : TComponentLibrary::AMeterIndex;
    TMeter* meter = TMeter::Place(design, i, position, design.TakeNameNumber(i));
    Placed(meter);
    // The meter is kept in its own variable because Placed returns a plain TComponent, which would
    // not give access to MeterMode.
    if (meter)
        meter->MeterMode = mode;
    return meter;
}

TComponent* TDesignBuilder::PlaceSubcircuit(const std::string& name, TPoint position) {
    TDesign& design = document_.Design;
    const int number = design.TakeNameNumber(TComponentLibrary::SubcircuitIndex);
    return Placed(TSubcircuit::Place(design, name, position, number));
}

void TDesignBuilder::Rename(TComponent* component, const std::string& name) {
    if (component)
        component->Name = name;
}

// Checks neither the pointer nor the pin number; the Wire overloads do so before calling it.
TPoint TDesignBuilder::Pin(const TComponent* component, std::size_t pin) {
    return component->PinPoint(pin);
}

void TDesignBuilder::Wire(TPoint from, TPoint to) {
    TDesign& design = document_.Design;
    // Placing counts components as selected, so the selection is cleared before the gesture
    // starts.
    design.DeselectAll(NullDevice(), kClip);
    TWireDrawing drawing(design);
    if (drawing.Start(NullDevice(), kClip, from, to, kTolerance))
        drawing.Finish(NullDevice(), kClip, to, kTolerance);
    else
        ok_ = false;
}

void TDesignBuilder::Wire(const TComponent* a, std::size_t pinA, const TComponent* b,
                          std::size_t pinB) {
    // A null from a failed Place ends here as a recorded failure instead of being dereferenced.
    if (a && b && pinA < a->Pins.size() && pinB < b->Pins.size())
        Wire(Pin(a, pinA), Pin(b, pinB));
    else
        ok_ = false;
}

void TDesignBuilder::Wire(const TComponent* a, std::size_t pinA, TPoint to) {
    if (a && pinA < a->Pins.size())
        Wire(Pin(a, pinA), to);
    else
        ok_ = false;
}

bool TDesignBuilder::Finish() {
    document_.Design.DeselectAll(NullDevice(), kClip);
    return ok_;
}

} // namespace tervan
