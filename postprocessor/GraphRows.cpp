#include "postprocessor/GraphRows.h"

#include <new>
#include <sys/mman.h>

namespace tervan::graph_rows_detail {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

} // namespace

void* AllocateValues(std::size_t bytes) {
    if (bytes < kHugePage)
        return ::operator new(bytes);
    void* block = ::operator new (bytes, std::align_val_t{kHugePage});
    // A system without huge pages (or with them switched off) keeps its
    // small pages.
    ::madvise(block, bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
    return block;
}

void FreeValues(void* block, std::size_t bytes) {
    if (bytes < kHugePage)
        ::operator delete(block);
    else
        ::operator delete (block, std::align_val_t{kHugePage});
}

} // namespace tervan::graph_rows_detail
