/*
 * Computes the box that an axis label's text covers and chooses which labels to draw, so that
 * inner labels give way where they would crowd others.
 */
#include "postprocessor/AxisLabelFit.h"

#include <cstddef>

namespace tervan {

// Offset from the label's point to the start of its text; the halving rounds towards zero, so an
// advance of 7 centred gives -3.
int TextStart(THAlign align, int advance) {
    return align == THAlign::Left ? 0 : align == THAlign::Centre ? -advance / 2 : -advance;
}

TLabelBox LabelBox(const TAxisLabel& label, int advance, int ascent, int descent) {
    const int start = TextStart(label.HAlign, advance);
    const int height = ascent + descent;
    if (label.Font == TLabelFont::Rotated) {
        // Turned to read upwards: the text runs up the y axis and its cell
        // lies left of the point when aligned at the bottom, right at the top.
        const int left = label.VAlign == TVAlign::Bottom ? label.X - height : label.X;
        return {left, label.Y + start, left + height, label.Y + start + advance};
    }
    const int bottom = label.VAlign == TVAlign::Top ? label.Y - height : label.Y;
    return {label.X + start, bottom, label.X + start + advance, bottom + height};
}

namespace {

bool Near(const TLabelBox& a, const TLabelBox& b, int gap) {
    // Strict, so boxes exactly gap apart are not near.
    return a.Left < b.Right + gap && b.Left < a.Right + gap && a.Bottom < b.Top + gap &&
           b.Bottom < a.Top + gap;
}

} // namespace

std::vector<bool> FitAxisLabels(const std::vector<TAxisLabel>& labels,
                                const std::vector<TLabelBox>& boxes, int gap) {
    std::vector<bool> drawn(labels.size(), false);
    for (std::size_t i = 0; i < labels.size(); ++i)
        drawn[i] = !labels[i].Inner;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].Inner)
            continue;
        bool clear = true;
        // Inner labels not yet decided, label i among them, still count as undrawn, so among inner
        // labels the earlier one wins. boxes must run parallel to labels.
        for (std::size_t j = 0; j < labels.size() && clear; ++j)
            clear = !drawn[j] || labels[j].Font != labels[i].Font || !Near(boxes[i], boxes[j], gap);
        drawn[i] = clear;
    }
    return drawn;
}

} // namespace tervan
