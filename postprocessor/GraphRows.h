#pragma once

#include "postprocessor/RealCollection.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <vector>

namespace tervan {

// One row of a TGraphRows table, a view into it: item 0 is the x value, item
// k the value of graph k. Valid while the table is neither changed nor gone.
class TGraphRow {
public:
    TGraphRow() = default;
    explicit TGraphRow(std::span<const long double> items) : items_(items) {}

    std::size_t Count() const { return items_.size(); }
    long double At(std::size_t i) const { return items_[i]; }
    std::span<const long double> Items() const { return items_; }
    // Item 0, or 0 for an empty row.
    long double X() const { return items_.empty() ? 0.0L : items_[0]; }
    // Item k for 1 <= k < Count(), else 0.
    long double Y(std::size_t k) const { return k >= 1 && k < items_.size() ? items_[k] : 0.0L; }
    // The number of graph values: Count() - 1, or 0 for an empty row.
    std::size_t GraphCount() const { return items_.empty() ? 0 : items_.size() - 1; }

private:
    std::span<const long double> items_;
};

namespace graph_rows_detail {

// Leaves values unset when the array grows: the reader writes them next,
// several threads at once, so each first touch of a page happens there.
template <class T> struct TUnsetAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = TUnsetAllocator<U>; };
    TUnsetAllocator() = default;
    template <class U> TUnsetAllocator(const TUnsetAllocator<U>&) {}
    // Construction with arguments goes to std::construct_at as usual.
    template <class U> void construct(U* p) { ::new (static_cast<void*>(p)) U; }
};

} // namespace graph_rows_detail

// The rows of an output table, all their values in one array in file order
// and where each row ends. A table of 16,380 rows is thus two allocations
// instead of one a row, and its values lie together for the readers that
// walk them (drawing columns, table text, clipboard). Rows may differ in
// length.
class TGraphRows {
public:
    class Iterator {
    public:
        Iterator(const TGraphRows& rows, std::size_t i) : rows_(&rows), i_(i) {}
        TGraphRow operator*() const { return (*rows_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        const TGraphRows* rows_;
        std::size_t i_;
    };

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    void clear() {
        values_.clear();
        ends_.clear();
    }

    TGraphRow operator[](std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
        return TGraphRow(std::span<const long double>(values_.data() + begin, ends_[i] - begin));
    }
    TGraphRow front() const { return (*this)[0]; }
    TGraphRow back() const { return (*this)[size() - 1]; }
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, size()); }

    // Room for rows rows of values values in all, so that a table read row by
    // row is never copied as it grows.
    void Reserve(std::size_t rows, std::size_t values) {
        ends_.reserve(rows);
        values_.reserve(values);
    }

    void Append(const long double* values, std::size_t count) {
        values_.insert(values_.end(), values, values + count);
        ends_.push_back(static_cast<std::uint32_t>(values_.size()));
    }
    // Appends rows rows of width values each, their values unset, and
    // returns where they start; the caller writes them before they are read.
    long double* AppendUnset(std::size_t rows, std::size_t width) {
        const std::size_t first = values_.size();
        values_.resize(first + rows * width);
        for (std::size_t i = 1; i <= rows; ++i)
            ends_.push_back(static_cast<std::uint32_t>(first + i * width));
        return values_.data() + first;
    }
    // Keeps the first rows rows.
    void Truncate(std::size_t rows) {
        if (rows >= ends_.size())
            return;
        values_.resize(rows == 0 ? 0 : ends_[rows - 1]);
        ends_.resize(rows);
    }
    void push_back(const TRealCollection& row) { Append(row.Items().data(), row.Count()); }
    void emplace_back(std::span<const long double> values) { Append(values.data(), values.size()); }

    friend bool operator==(const TGraphRows&, const TGraphRows&) = default;

private:
    std::vector<long double, graph_rows_detail::TUnsetAllocator<long double>> values_;
    std::vector<std::uint32_t> ends_; // row i ends before values_[ends_[i]]
};

} // namespace tervan
