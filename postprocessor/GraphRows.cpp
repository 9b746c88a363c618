#include "postprocessor/GraphRows.h"

#include <sys/mman.h>

namespace tervan {

namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

// Asks for huge pages on the whole huge pages within bytes from data; a
// system without them (or with them switched off) keeps its small pages.
void AdviseHugePages(const void* data, std::size_t bytes) {
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(kHugePage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

} // namespace

void TGraphRows::Reserve(std::size_t rows, std::size_t values) {
    ends_.reserve(rows);
    if (values <= values_.capacity())
        return;
    values_.reserve(values);
    AdviseHugePages(values_.data(), values_.capacity() * sizeof(long double));
}

} // namespace tervan
