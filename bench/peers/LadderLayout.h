#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tervan::peers {

// A point of the ladder's plane, y upwards, in the editor's design units.
struct TLadderPoint {
    int X = 0;
    int Y = 0;
    friend bool operator==(const TLadderPoint&, const TLadderPoint&) = default;
    friend auto operator<=>(const TLadderPoint&, const TLadderPoint&) = default;
};

enum class TLadderKind { Source, Resistor, Capacitor, Ground };

// One part: two-pin parts run from First (the SPICE line's first node) to
// Second; a ground has only First.
struct TLadderPart {
    TLadderKind Kind;
    std::string Name;
    std::string Value;
    TLadderPoint First;
    TLadderPoint Second;
};

struct TLadderWire {
    TLadderPoint A;
    TLadderPoint B;
};

// An RC ladder of N sections (a series resistor and a shunt capacitor each),
// one source and one ground, drawn the same way for every schematic format
// so that the netlisters get the same topology with the same wires.
//
// Sections run in rows of rowLength, 60 units apart, in pairs of rows: the
// upper row left to right, the lower right to left, both rows' capacitors on
// one ground rail between them. Pins meet where a resistor ends and the next
// begins (the capacitor's first pin is there too); wires draw the rails, the
// turns from row to row and the source's connections. No wire end lies on the
// middle of another wire and no two wires cross, so every format joins the
// same points. The source's pins are sourceLength apart (its symbol's size).
struct TLadderLayout {
    std::vector<TLadderPart> Parts;
    std::vector<TLadderWire> Wires;
};

inline constexpr int kLadderPitch = 60;
inline constexpr std::size_t kLadderRowLength = 100;

TLadderLayout MakeLadderLayout(std::size_t sections, int sourceLength = kLadderPitch,
                               std::size_t rowLength = kLadderRowLength);

} // namespace tervan::peers
