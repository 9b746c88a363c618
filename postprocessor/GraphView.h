#pragma once

#include <optional>

namespace tervan {

// The part of its table a graph window shows: the whole table (every range
// from the data, as Zoom all gives), or a zoomed range of x, of y or both.
// Each window keeps its own; Duplicate copies it.
struct TGraphView {
    struct Range {
        long double Lo = 0, Hi = 0;
        friend bool operator==(const Range&, const Range&) = default;
    };
    std::optional<Range> X, Y;

    bool IsAll() const { return !X && !Y; }
    friend bool operator==(const TGraphView&, const TGraphView&) = default;
};

} // namespace tervan
