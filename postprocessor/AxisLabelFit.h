#pragma once

#include "postprocessor/GraphAxes.h"

#include <vector>

namespace tervan {

// The rectangle a label's text covers, in the plot's coordinates (y up).
struct TLabelBox {
    int Left = 0, Bottom = 0, Right = 0, Top = 0;
    friend bool operator==(const TLabelBox&, const TLabelBox&) = default;
};

// Where a label's text of `advance` pixels starts along its direction,
// relative to its reference point, by its horizontal alignment.
int TextStart(THAlign align, int advance);

// Where a label of a text `advance` pixels long, in a font of the given ascent
// and descent, lies: the same placement the drawing gives it (a rotated label
// reads upwards, its text along y).
TLabelBox LabelBox(const TAxisLabel& label, int advance, int ascent, int descent);

// Which labels are drawn, so that the numbers along an axis stay readable in
// a small window or on a crowded logarithmic axis: every label that is not
// an inner tick's number, and then each inner one, in order, that keeps
// `gap` pixels clear of the labels of its own font drawn before it. Labels
// of different fonts lie on different axes (or are the title) and are never
// weighed against each other. `boxes` holds one box per label.
std::vector<bool> FitAxisLabels(const std::vector<TAxisLabel>& labels,
                                const std::vector<TLabelBox>& boxes, int gap);

} // namespace tervan
