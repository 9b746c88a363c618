#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tervan::peers {

// What a SPICE netlist holds, counted from its element lines (R, C and V
// lines; the title line, comments, dot cards and continuations are skipped).
struct TNetlistCounts {
    std::size_t Resistors = 0;
    std::size_t Capacitors = 0;
    std::size_t Sources = 0;
    std::size_t Others = 0;
    std::size_t Nets = 0; // besides ground (node 0)
    std::size_t Elements() const { return Resistors + Capacitors + Sources + Others; }
};

// Counts the netlist text and checks it is an RC ladder of that many
// sections: 2N+1 elements and N+1 nets, the source and every capacitor
// between a net and ground, no resistor on ground, and each net with one
// capacitor except the source's. The problems found, none for a ladder.
std::vector<std::string> CheckLadderNetlist(const std::string& text, std::size_t sections,
                                            TNetlistCounts* counts = nullptr);

} // namespace tervan::peers
