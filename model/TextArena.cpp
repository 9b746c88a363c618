#include "model/TextArena.h"

#include <algorithm>
#include <cstring>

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

std::string_view TTextArena::Keep(std::string_view text) {
    if (text.empty())
        return {};
    if (text.size() > room_)
        Reserve(std::max(text.size(), kBlockSize));
    char* const at = next_;
    std::memcpy(at, text.data(), text.size());
    next_ += text.size();
    room_ -= text.size();
    return {at, text.size()};
}

} // namespace tervan
