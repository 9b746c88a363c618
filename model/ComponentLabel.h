#pragma once

#include "model/DrawDevice.h"
#include "platform/Types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tervan {

class TComponent;

// The label of a component on the schematic: its name and values ("R1 10K"),
// a meter's name alone. It lies beside the symbol on the side that the
// symbol's narrow side faces (right of a tall symbol, above a wide one), and
// that side turns and mirrors with the component, while the text itself
// always reads left to right, never upside down. Labels are drawn only: no
// hit test, no bounds, no file field.
struct TComponentLabel {
    // Logical units; the font scales with the zoom as the symbols do.
    static constexpr int TextHeight = 10;
    static constexpr int Gap = 3; // between the symbol and the text

    enum TSide : std::uint8_t { Right, Top, Left, Bottom };

    std::string Text;
    TSide Side = Right;
    TPoint Anchor;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Middle;
    // A box the text surely lies in, from a generous width per character
    // (the model knows no font): for deciding what a repaint must redraw.
    TRect Box;
};

// The text of the component's label; empty when it has nothing to show.
std::string LabelText(const TComponent& component);

// The label of the component; none when its text is empty.
std::optional<TComponentLabel> LayOutLabel(const TComponent& component);

// The side a label takes for a symbol of that size at that angle (degrees,
// counter-clockwise, rounded to a quarter turn) and mirroring.
TComponentLabel::TSide LabelSide(int symbolWidth, int symbolHeight, int angle, bool mirrored);

} // namespace tervan
