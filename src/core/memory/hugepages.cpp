/*
 * Advises 2 MiB pages for the whole aligned huge pages that lie inside a buffer.
 */
#include "core/memory/hugepages.h"

#include <sys/mman.h>

#include <cstdint>

namespace lumetta::memory {

void adviseHugePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePageSize = 2 * 1024 * 1024;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start is rounded up and the end rounded down: start 0x100000 with size 5 MiB gives first
    // 0x200000 and last 0x600000, which is two huge pages.
    const std::uintptr_t first = (start + kHugePageSize - 1) & ~(kHugePageSize - 1);
    const std::uintptr_t last = (start + size) & ~(kHugePageSize - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

}  // namespace lumetta::memory
