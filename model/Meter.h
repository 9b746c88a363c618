#pragma once

#include "model/Component.h"

#include <cstdint>

namespace tervan {

// A voltage or current meter: MeterMode is the quantity it reports,
// 0 ... 5 for a V-Meter (voltage, real part, imaginary part, magnitude,
// phase, decibels), 6 ... 11 for an A-Meter in the same order.
class TMeter final : public TComponent {
public:
    explicit TMeter(TDesign& owner) : TComponent(owner) {}
    // libraryIndex is 0 (V-Meter) or 1 (A-Meter).
    static TMeter* Place(TDesign& owner, std::size_t libraryIndex, TPoint position, int nameNumber);
    TObjectKind Kind() const override { return okMeter; }

    std::uint8_t MeterMode = 0;
};

} // namespace tervan
