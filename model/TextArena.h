#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace tervan {

// Short texts kept side by side in a few large blocks: a text costs its bytes
// and no allocation of its own, and a view of it stays valid while the arena
// lives (blocks never move; a text that does not fit starts a new block).
class TTextArena {
public:
    // Room for that many bytes in a fresh block: room never written to costs
    // no memory.
    void Reserve(std::size_t bytes);
    // A view of the arena's copy of text (an empty view for an empty text).
    std::string_view Keep(std::string_view text) {
        if (text.empty())
            return {};
        if (text.size() > room_)
            return KeepInNewBlock(text);
        char* const at = next_;
        std::memcpy(at, text.data(), text.size());
        next_ += text.size();
        room_ -= text.size();
        return {at, text.size()};
    }

private:
    std::string_view KeepInNewBlock(std::string_view text);

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* next_ = nullptr;
    std::size_t room_ = 0;
};

} // namespace tervan
