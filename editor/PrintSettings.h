#pragma once

#include <cstdint>

namespace tervan {

// What to print and how large: the result of the print settings dialog.
struct TPrintSettings {
    static constexpr std::uint16_t AllObjects = 1;
    static constexpr std::uint16_t SelectedObjects = 2;
    static constexpr std::uint16_t FitToPage = 0;

    std::uint16_t Range = AllObjects;
    // FitToPage, or the scale in percent.
    std::uint16_t Scale = FitToPage;

    friend bool operator==(const TPrintSettings&, const TPrintSettings&) = default;
};

} // namespace tervan
