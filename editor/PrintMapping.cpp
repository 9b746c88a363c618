/*
 * Works out which logical area is printed and how it lands on the page. PrintBounds joins the
 * bounds of the objects in range, and MapToPage turns that rectangle into a scale and an origin.
 */
#include "editor/PrintMapping.h"

#include "editor/PrintSettings.h"
#include "model/Design.h"
#include "model/SchematicObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tervan {

TRect PrintBounds(const TDesign& design, std::uint16_t range) {
    TRect bounds;
    for (const TSchematicObject* object : design.Objects)
        if (range == TPrintSettings::AllObjects || object->State == osSelected)
            object->GetBounds(bounds);
    return bounds;
}

std::optional<TPrintMapping> MapToPage(const TRect& bounds, std::int32_t scale, int pageWidth,
                                       int pageHeight) {
    if (scale == 0) {
        const int width = std::abs(bounds.Left - bounds.Right);
        const int height = std::abs(bounds.Top - bounds.Bottom);
        if (width == 0 || height == 0)
            return std::nullopt;
        // The tighter direction decides, rounded down so the area still fits: 400 by 300 units on
        // 1000 by 600 pixels allow 250 % and 200 %, so 200 is taken.
        const double fit = std::min(std::floor(pageWidth * 100.0 / width),
                                    std::floor(pageHeight * 100.0 / height));
        scale = static_cast<std::int32_t>(std::clamp(fit, 1.0, 1.0e6));
    }
    TPrintMapping mapping;
    mapping.Scale = scale;
    const std::int32_t left = std::min(bounds.Left, bounds.Right);
    const std::int32_t top = std::max(bounds.Top, bounds.Bottom);
    // With left 50, top 300 and scale 200 the origin is (-100, 600), which puts that corner at
    // page pixel (0, 0).
    mapping.OriginX = -left * scale / 100;
    mapping.OriginY = top * scale / 100;
    return mapping;
}

} // namespace tervan
