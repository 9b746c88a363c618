/*
 * Opens a new block when a text does not fit the current one.
 */
#include "model/TextArena.h"

#include <algorithm>

namespace tervan {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 14;

} // namespace

void TTextArena::Reserve(std::size_t bytes) {
    if (bytes <= room_)
        return;
    next_ = blocks_.emplace_back(std::make_unique_for_overwrite<char[]>(bytes)).get();
    room_ = bytes;
}

std::string_view TTextArena::KeepInNewBlock(std::string_view text) {
    // The block is at least as large as the text, so Keep succeeds directly.
    Reserve(std::max(text.size(), kBlockSize));
    return Keep(text);
}

} // namespace tervan
