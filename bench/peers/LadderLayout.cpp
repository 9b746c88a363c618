#include "bench/peers/LadderLayout.h"

namespace tervan::peers {

namespace {

constexpr int kLeft = -3000; // x of the first row's start
constexpr int kTop = 2600;   // y of the first row
constexpr int kPairHeight = 180;

} // namespace

TLadderLayout MakeLadderLayout(std::size_t sections, int sourceLength, std::size_t rowLength) {
    TLadderLayout layout;
    auto wire = [&](TLadderPoint a, TLadderPoint b) { layout.Wires.push_back({a, b}); };
    const int p = kLadderPitch;
    const int k = static_cast<int>(rowLength);
    const std::size_t rows = sections == 0 ? 0 : (sections + rowLength - 1) / rowLength;

    // The source stands left of the first row, its lower pin on the first
    // rail with the ground; a second wire reaches the row when its symbol is
    // taller than the row's height above the rail.
    const TLadderPoint minus{kLeft - 2 * p, kTop - p};
    const TLadderPoint plus{minus.X, minus.Y + sourceLength};
    layout.Parts.push_back({TLadderKind::Source, "V1", "DC 0 AC 1", plus, minus});
    layout.Parts.push_back({TLadderKind::Ground, "G1", "", minus, {}});
    if (plus.Y == kTop) {
        wire(plus, {kLeft, kTop});
    } else {
        wire(plus, {kLeft, plus.Y});
        wire({kLeft, plus.Y}, {kLeft, kTop});
    }
    wire(minus, {kLeft - p, minus.Y});

    std::size_t number = 0;
    for (std::size_t row = 0; row < rows; ++row) {
        const int pair = static_cast<int>(row / 2);
        const bool upper = row % 2 == 0;
        const int y = kTop - pair * kPairHeight - (upper ? 0 : 2 * p);
        const int rail = kTop - pair * kPairHeight - p;
        const std::size_t inRow = std::min(rowLength, sections - row * rowLength);
        for (std::size_t s = 1; s <= inRow; ++s) {
            const int i = static_cast<int>(s);
            ++number;
            const int from = upper ? kLeft + p * (i - 1) : kLeft + p * (k + 2 - i);
            const int to = upper ? from + p : from - p;
            layout.Parts.push_back(
                {TLadderKind::Resistor, "R" + std::to_string(number), "1K", {from, y}, {to, y}});
            layout.Parts.push_back(
                {TLadderKind::Capacitor, "C" + std::to_string(number), "1N", {to, y}, {to, rail}});
        }
        if (upper) {
            // The rail under this row; the lower row's capacitors use its points.
            for (std::size_t s = 1; s < inRow; ++s) {
                const int x = kLeft + p * static_cast<int>(s);
                wire({x, rail}, {x + p, rail});
            }
            // Joined on the left to the rail above (or to the source's foot).
            if (inRow > 0)
                wire({kLeft - p, rail}, {kLeft + p, rail});
            if (pair > 0)
                wire({kLeft - p, rail + kPairHeight}, {kLeft - p, rail});
        }
        if (row + 1 < rows) {
            // The turn to the next row: out past the row's end, then down.
            const int end = upper ? kLeft + p * k : kLeft + p;
            const int out = upper ? end + p : kLeft;
            const int below = upper ? y - 2 * p : y - (kPairHeight - 2 * p);
            wire({end, y}, {out, y});
            wire({out, y}, {out, below});
        }
    }
    return layout;
}

} // namespace tervan::peers
