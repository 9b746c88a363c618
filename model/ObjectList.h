#pragma once

#include "model/SchematicObject.h"

#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

namespace tervan {

// An ordered list that owns its entries (the design's Objects and Nodes).
// Order is what the file format and every rule depend on, so entries keep
// their order; each entry knows its own index, so IndexOf and Contains are
// constant time.
//
// While the design runs a batch operation (TDesign::TBatch), a removed entry
// leaves an empty slot and the list is compacted once when the batch ends:
// an operation that removes many entries stays linear. Outside a batch the
// list is always compact. Iteration skips empty slots; operator[] and size()
// describe the live entries and are meant for compact lists (between
// operations); the batch code walks slots.
template <class T> class TObjectList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;
        iterator() = default;
        iterator(const std::unique_ptr<T>* at, const std::unique_ptr<T>* end) : at_(at), end_(end) {
            Skip();
        }
        T* operator*() const { return at_->get(); }
        iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.at_ == b.at_; }

    private:
        void Skip() {
            while (at_ != end_ && !*at_)
                ++at_;
        }
        const std::unique_ptr<T>* at_ = nullptr;
        const std::unique_ptr<T>* end_ = nullptr;
    };

    TObjectList() { items_.reserve(10); }
    TObjectList(const TObjectList&) = delete;
    TObjectList& operator=(const TObjectList&) = delete;

    std::size_t size() const { return items_.size() - holes_; }
    bool empty() const { return size() == 0; }
    T* operator[](std::size_t index) const {
        assert(holes_ == 0);
        return items_[index].get();
    }
    T* back() const {
        assert(holes_ == 0);
        return items_.back().get();
    }
    iterator begin() const { return iterator(items_.data(), items_.data() + items_.size()); }
    iterator end() const {
        return iterator(items_.data() + items_.size(), items_.data() + items_.size());
    }

    // The index of the entry counted over the live entries, or -1 when it is
    // not in this list. Constant time on a compact list.
    int IndexOf(const TSchematicObject* object) const {
        if (!Contains(object))
            return -1;
        if (holes_ == 0)
            return object->listIndex_;
        int index = 0;
        for (int i = 0; i < object->listIndex_; ++i)
            index += items_[static_cast<std::size_t>(i)] ? 1 : 0;
        return index;
    }
    // The slot of the entry: in list order like IndexOf, constant time
    // also during a batch; -1 when it is not in this list.
    int SlotOf(const TSchematicObject* object) const {
        return Contains(object) ? object->listIndex_ : -1;
    }
    bool Contains(const TSchematicObject* object) const {
        if (!object || object->listIndex_ < 0 ||
            static_cast<std::size_t>(object->listIndex_) >= items_.size())
            return false;
        return items_[static_cast<std::size_t>(object->listIndex_)].get() == object;
    }

    // Appends every object in order; an empty list takes the vector over
    // without copying it.
    void AppendAll(std::vector<std::unique_ptr<T>>&& objects) {
        std::size_t first = items_.size();
        if (items_.empty()) {
            items_.swap(objects);
        } else {
            items_.reserve(items_.size() + objects.size());
            for (auto& object : objects)
                items_.push_back(std::move(object));
        }
        objects.clear();
        for (; first < items_.size(); ++first)
            items_[first]->listIndex_ = static_cast<int>(first);
    }

    T* Append(std::unique_ptr<T> object) {
        T* raw = object.get();
        raw->listIndex_ = static_cast<int>(items_.size());
        items_.push_back(std::move(object));
        return raw;
    }

    // Takes the entry out of the list and hands it to the caller; nothing
    // when it is not listed here.
    std::unique_ptr<T> Remove(const TSchematicObject* object) {
        if (!Contains(object))
            return nullptr;
        auto index = static_cast<std::size_t>(object->listIndex_);
        std::unique_ptr<T> taken = std::move(items_[index]);
        taken->listIndex_ = -1;
        if (deferring_) {
            ++holes_;
        } else {
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
            for (std::size_t i = index; i < items_.size(); ++i)
                items_[i]->listIndex_ = static_cast<int>(i);
        }
        return taken;
    }

    // Slots: the raw positions, empty ones included (batch code only).
    std::size_t SlotCount() const { return items_.size(); }
    T* Slot(std::size_t index) const { return items_[index].get(); }

    // Takes every entry out, in order (the design's destruction).
    std::vector<std::unique_ptr<T>> TakeAll() {
        std::vector<std::unique_ptr<T>> all;
        all.reserve(size());
        for (auto& item : items_) {
            if (item) {
                item->listIndex_ = -1;
                all.push_back(std::move(item));
            }
        }
        items_.clear();
        holes_ = 0;
        return all;
    }

    void SetDeferring(bool deferring) {
        deferring_ = deferring;
        if (!deferring)
            Compact();
    }

private:
    void Compact() {
        if (holes_ == 0)
            return;
        std::size_t out = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (items_[i]) {
                items_[i]->listIndex_ = static_cast<int>(out);
                if (out != i)
                    items_[out] = std::move(items_[i]);
                ++out;
            }
        }
        items_.resize(out);
        holes_ = 0;
    }

    std::vector<std::unique_ptr<T>> items_;
    std::size_t holes_ = 0;
    bool deferring_ = false;
};

} // namespace tervan
