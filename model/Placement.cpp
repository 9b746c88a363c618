// Selecting one object and placing one library entry: the single calls the
// editor's gestures make.
#include "library/ComponentLibrary.h"
#include "library/LibraryFile.h"
#include "model/Component.h"
#include "model/Design.h"
#include "model/Ground.h"
#include "model/Meter.h"
#include "model/Subcircuit.h"
#include "model/UniqueNames.h"

namespace tervan {

// A null or already selected object is left alone, so the selection count goes up just once per
// object. The state is set before Draw because the state decides the pen colour.
void TDesign::Select(TSchematicObject* object, TDrawDevice& device, const TRect& clip) {
    if (!object || object->State == osSelected)
        return;
    object->State = osSelected;
    CountSelected(1);
    object->Draw(device, clip);
}

// Acts only on osSelected: an object in another state, such as osMarked, keeps it and is not
// counted down.
void TDesign::Deselect(TSchematicObject* object, TDrawDevice& device, const TRect& clip) {
    if (!object || object->State != osSelected)
        return;
    object->State = osNormal;
    CountSelected(-1);
    object->Draw(device, clip);
}

// A null object takes the Select branch, which ignores it.
void TDesign::ToggleSelected(TSchematicObject* object, TDrawDevice& device, const TRect& clip) {
    if (object && object->State == osSelected)
        Deselect(object, device, clip);
    else
        Select(object, device, clip);
}

TComponent* TDesign::PlaceEntry(std::size_t libraryIndex, TPoint position, TDrawDevice& device,
                                const TRect& clip) {
    // A subcircuit cannot be placed by index alone, since it also needs its name; PlaceSubcircuit
    // handles it.
    if (libraryIndex >= ComponentLibrary.Count() ||
        libraryIndex == TComponentLibrary::SubcircuitIndex)
        return nullptr;
    const TComponentDef& def = ComponentLibrary.At(libraryIndex);
    // Room is checked before a number is taken, so a refusal here leaves the name counter
    // untouched.
    if (!HasRoom(1, def.Symbol.NodePoints.size()))
        return nullptr;
    TUniqueNames names(*this);
    const int number =
        names.Take(*this, libraryIndex, [&def](int n) { return PlacedName(def, n); });
    TComponent* placed = nullptr;
    if (libraryIndex == TComponentLibrary::VMeterIndex ||
        libraryIndex == TComponentLibrary::AMeterIndex)
        placed = TMeter::Place(*this, libraryIndex, position, number);
    else if (libraryIndex == TComponentLibrary::GroundIndex)
        placed = TGround::Place(*this, libraryIndex, position, number);
    else
        placed = TComponent::Place(*this, libraryIndex, position, number);
    if (!placed)
        return nullptr;
    // Objects are constructed as osSelected, so only the count has to catch up; calling Select
    // would return early and count nothing.
    CountSelected(1);
    placed->Draw(device, clip);
    return placed;
}

// Advances the counter past the number returned: with the counter at 1 and X1 in use, the result
// is 2 and the counter ends at 3.
int TDesign::TakeSubcircuitNumber() {
    TUniqueNames names(*this);
    return names.Take(*this, TComponentLibrary::SubcircuitIndex,
                      [](int n) { return "X" + std::to_string(n); });
}

TComponent* TDesign::PlaceSubcircuit(const std::string& name, int nameNumber, TPoint position,
                                     TDrawDevice& device, const TRect& clip) {
    const int pins = SubcircuitPinCount(name);
    if (pins <= 0)
        return nullptr;
    if (!HasRoom(1, static_cast<std::size_t>(pins))) {
        // The number was the last one taken: it goes back.
        const std::size_t index = TComponentLibrary::SubcircuitIndex;
        // The counter steps back only if nothing was taken since. For nameNumber 4, a counter of 5
        // returns to 4, while a counter of 6 stays.
        if (index < NameCounters.size() && NameCounters[index] == nameNumber + 1)
            NameCounters[index] = nameNumber;
        return nullptr;
    }
    TComponent* placed = TSubcircuit::Place(*this, name, position, nameNumber);
    if (!placed)
        return nullptr;
    CountSelected(1);
    placed->Draw(device, clip);
    return placed;
}

} // namespace tervan
