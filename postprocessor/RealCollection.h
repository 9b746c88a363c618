#pragma once

#include <cstdint>
#include <vector>

namespace tervan {

// One row of an output table: item 0 is the x value, item k the value of
// graph k. Values are kept in extended precision as the simulator wrote them.
class TRealCollection {
public:
    TRealCollection() = default;
    explicit TRealCollection(std::vector<long double> values) : items_(std::move(values)) {}

    void Add(long double value) { items_.push_back(value); }
    void Reserve(std::size_t count) { items_.reserve(count); }
    std::size_t Count() const { return items_.size(); }
    long double At(std::size_t i) const { return items_[i]; }
    const std::vector<long double>& Items() const { return items_; }

    // Item 0, or 0 for an empty row.
    long double X() const { return items_.empty() ? 0.0L : items_[0]; }
    // Item k for 1 <= k < Count(), else 0.
    long double Y(std::size_t k) const { return k >= 1 && k < items_.size() ? items_[k] : 0.0L; }
    // The number of graph values: Count() - 1, or 0 for an empty row.
    std::size_t GraphCount() const { return items_.empty() ? 0 : items_.size() - 1; }

    friend bool operator==(const TRealCollection&, const TRealCollection&) = default;

private:
    std::vector<long double> items_;
};

} // namespace tervan
