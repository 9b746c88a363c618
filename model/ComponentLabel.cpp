/*
 * Works out what a component's label says and where it lies on the page. LayOutLabel drives the
 * rest: it takes the text from LabelText and the side from LabelSide, then derives the anchor from
 * half the symbol's turned size and the box from the length of the text. Nothing is kept between
 * calls, so a moved or turned component needs a new layout.
 */
#include "model/ComponentLabel.h"

#include "library/ComponentLibrary.h"
#include "model/Component.h"
#include "model/Geometry.h"

#include <algorithm>

namespace tervan {

namespace {

// Quarter turns of an angle in degrees, rounded to the nearest, 0 ... 3.
int QuarterTurns(int angle) {
    // The C++ remainder keeps the sign of the angle, so 360 is added before the second one: -90
    // becomes 270, which is 3 quarter turns.
    const int reduced = ((angle % 360) + 360) % 360;
    // From 315 degrees up the division gives 4, which the last remainder folds back to 0.
    return ((reduced + 45) / 90) % 4;
}

} // namespace

std::string LabelText(const TComponent& component) {
    std::string text = component.Name.value_or(std::string());
    if (component.Kind() == okMeter)
        return text;
    for (const auto& value : component.Values) {
        // Unset and blank values are skipped before the separator is added, so they leave no
        // double spaces.
        if (!value || value->empty())
            continue;
        if (!text.empty())
            text += ' ';
        text += *value;
    }
    return text;
}

TComponentLabel::TSide LabelSide(int symbolWidth, int symbolHeight, int angle, bool mirrored) {
    // A square symbol counts as wide and starts from Top. The sides are numbered
    // counter-clockwise, so adding turns walks round them: Top (1) and one turn give Left (2),
    // which mirroring then changes to Right (0).
    const int base = symbolHeight > symbolWidth ? TComponentLabel::Right : TComponentLabel::Top;
    int side = (base + QuarterTurns(angle)) % 4;
    if (mirrored && (side == TComponentLabel::Right || side == TComponentLabel::Left))
        side ^= TComponentLabel::Left; // Right (0) and Left (2) trade places
    return static_cast<TComponentLabel::TSide>(side);
}

std::optional<TComponentLabel> LayOutLabel(const TComponent& component) {
    if (!component.Definition)
        return std::nullopt;
    std::string text = LabelText(component);
    if (text.empty())
        return std::nullopt;
    const TSymbol& symbol = component.Definition->Symbol;
    TComponentLabel label;
    label.Side = LabelSide(symbol.Width, symbol.Height, component.Angle, component.Mirrored);

    // Half the symbol's extent across and along the page after the turn; an
    // angle between quarter turns takes the larger side both ways.
    int halfX = std::max(symbol.Width, symbol.Height) / 2;
    int halfY = halfX;
    if (component.Angle % 90 == 0) {
        const bool turned = QuarterTurns(component.Angle) % 2 == 1;
        halfX = (turned ? symbol.Height : symbol.Width) / 2;
        halfY = (turned ? symbol.Width : symbol.Height) / 2;
    }
    const int x = component.Position.X;
    const int y = component.Position.Y;
    const int gap = TComponentLabel::Gap;
    switch (label.Side) {
    case TComponentLabel::Right:
        label.Anchor = {ClampCoord(x + halfX + gap), ClampCoord(y)};
        label.HAlign = THAlign::Left;
        label.VAlign = TVAlign::Middle;
        break;
    case TComponentLabel::Left:
        label.Anchor = {ClampCoord(x - halfX - gap), ClampCoord(y)};
        label.HAlign = THAlign::Right;
        label.VAlign = TVAlign::Middle;
        break;
    case TComponentLabel::Top:
        label.Anchor = {ClampCoord(x), ClampCoord(y + halfY + gap)};
        label.HAlign = THAlign::Centre;
        label.VAlign = TVAlign::Bottom;
        break;
    case TComponentLabel::Bottom:
        label.Anchor = {ClampCoord(x), ClampCoord(y - halfY - gap)};
        label.HAlign = THAlign::Centre;
        label.VAlign = TVAlign::Top;
        break;
    }

    // Wide letters are about 0.8 of the height; a margin for the descenders.
    const int width = static_cast<int>(text.size()) * TComponentLabel::TextHeight * 4 / 5 + 2;
    const int height = TComponentLabel::TextHeight + 4;
    // For "R1 10K" the width is 6 * 10 * 4 / 5 + 2 = 50, so a centred box starts 25 to the left of
    // the anchor.
    int left = label.Anchor.X;
    if (label.HAlign == THAlign::Centre)
        left -= width / 2;
    else if (label.HAlign == THAlign::Right)
        left -= width;
    // With the height of 14, Middle puts the top 7 above the anchor and the bottom 7 below it; Top
    // needs no shift, as the box hangs down from the anchor.
    int top = label.Anchor.Y; // y grows upwards: top is the larger
    if (label.VAlign == TVAlign::Middle)
        top += height / 2;
    else if (label.VAlign == TVAlign::Bottom)
        top += height;
    label.Box = {ClampCoord(left), ClampCoord(top), ClampCoord(left + width),
                 ClampCoord(top - height)};
    label.Text = std::move(text);
    return label;
}

} // namespace tervan
