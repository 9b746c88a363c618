#pragma once

#include "model/SchematicObject.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tervan {

class TDesign;
class TDrawDevice;
struct TComponentDef;

struct TCopyNodeRecord {
    TPoint Position;
    std::uint16_t Number = 0;      // the number in the source design
    std::uint16_t NewNumber = 0;   // dense, per group of the copy joined by copied wires
    const TNode* Source = nullptr; // used only while copying
    TNode* Pasted = nullptr;       // the node made by the paste running now
};

struct TCopyPinRecord {
    std::uint16_t NewNumber = 0;
    int NodeRecord = -1; // index into NodeRecords
};

// One copied wire or component-kind object.
struct TCopyObjectRecord {
    std::uint16_t Flags = 0;
    TObjectKind Kind = okWire;
    TObjectState State = osSelected;
    std::int16_t Angle = 0;
    // wire
    TPoint End1, End2;
    int NodeRecord1 = -1, NodeRecord2 = -1;
    std::uint16_t NewNumber = 0;
    // component, ground, meter, subcircuit
    std::optional<std::string> Name;
    TComponentDef* Definition = nullptr;
    std::vector<std::optional<std::string>> Values;
    std::vector<TCopyPinRecord> Pins;
    TPoint Position;
    bool Mirrored = false;
    std::uint8_t MeterMode = 0;
};

// The one copy buffer of all editor windows: the selected objects of a
// design as records that reference only the component library, so they can
// be pasted into any design, also after the source design has gone.
class TCopyBuffer {
public:
    std::vector<TCopyObjectRecord> Records;
    std::vector<TCopyNodeRecord> NodeRecords;
    TPoint Centre;

    bool Empty() const { return Records.empty(); }
    void Clear();

    // Empties the buffer and fills it from the design's selected objects.
    void CopySelection(const TDesign& design);
    // Adds a copy centred on viewCentre; the new objects are selected and
    // counted in SelectedCount, their nets numbered above the design's own.
    // The result is the number of objects made (records of subcircuits gone
    // from the subcircuit file are skipped). A paste that would overfill the
    // lists adds nothing and shows the memory box.
    int PasteBuffer(TDesign& design, TDrawDevice& device, const TRect& clip, TPoint viewCentre);
};

} // namespace tervan
