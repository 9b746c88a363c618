#pragma once

#include <algorithm>
#include <cstddef>
#include <string>

namespace tervan {

// Appends to a string through a pointer: the string is grown ahead in small
// steps and cut back to what was written when the appender ends, so that a
// netlist line costs one size check instead of one for each of its pieces.
// The string holds nothing but what was written once the appender is gone.
class TTextAppender {
public:
    explicit TTextAppender(std::string& text) : text_(text), used_(text.size()) {}
    ~TTextAppender() { text_.resize(used_); }
    TTextAppender(const TTextAppender&) = delete;
    TTextAppender& operator=(const TTextAppender&) = delete;

    // Room for at least size bytes after what was written; write into it,
    // then pass the end of what was written to Commit.
    char* Room(std::size_t size) {
        if (text_.size() - used_ < size)
            Grow(size);
        return text_.data() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - text_.data()); }

private:
    // A small step: the bytes grown are cleared, and a large one would touch
    // pages of the string's reserve that the text never reaches.
    static constexpr std::size_t kStep = 1024;

    void Grow(std::size_t size) { text_.resize(used_ + std::max(size, kStep)); }

    std::string& text_;
    std::size_t used_;
};

} // namespace tervan
