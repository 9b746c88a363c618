#pragma once

#include "postprocessor/GraphScale.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tervan {

// What the axes of a graph window consist of, in the plot's coordinates (y
// from the bottom edge upwards), so that the drawing only puts them on the
// screen and the numbers can be checked without one.

// A line drawn from A towards B, B itself left out (classic line drawing).
struct TAxisLine {
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
    friend bool operator==(const TAxisLine&, const TAxisLine&) = default;
};

// Where a label's reference point lies on the text: horizontally at its
// start, centre or end; vertically at the top or the bottom of its cell.
enum class THAlign { Left, Centre, Right };
enum class TVAlign { Top, Bottom };
// The x axis' title is bold; the y axis' labels are turned to read upwards.
enum class TLabelFont { Normal, Bold, Rotated };

struct TAxisLabel {
    int X = 0, Y = 0;
    std::string Text;
    THAlign HAlign = THAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    TLabelFont Font = TLabelFont::Normal;
    // An inner tick's number, left out where it would run into another label
    // (the ends and the title are always drawn).
    bool Inner = false;
    friend bool operator==(const TAxisLabel&, const TAxisLabel&) = default;
};

struct TAxesLayout {
    std::vector<TAxisLine> Lines;
    std::vector<TAxisLabel> Labels;
};

// The axes of a client of width × height pixels: the two axis lines, the
// numbered ends, four inner ticks on a linear x axis or the decades and their
// minor ticks on a logarithmic one, three inner ticks on the y axis, and the
// x title (the first title) centred under everything. Numbers are written by
// FormatNumber with the table's digits; the inner ticks' numbers are marked
// Inner, for the drawing to leave out where they do not fit.
TAxesLayout ComputeAxes(const TGraphScale& scale, const std::string& xTitle, std::uint16_t digits,
                        int width, int height);

} // namespace tervan
