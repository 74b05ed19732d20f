// The program's global operator new: malloc, plus transparent huge pages for large blocks.
//
// Typesetting a large text builds a few buffers as large as the text. Filled page by page,
// each 4 KiB page costs a page fault, and on virtual machines these faults outweighed the
// typesetting itself (a 10 MB text: about 2,500 faults, 100 ms of CPU time against 70 ms with
// huge pages). Where the system grants huge pages only on request, as Debian's default does,
// asking for them on large blocks makes that cost vanish; elsewhere the advice does nothing.
// A large block is placed on a huge-page boundary and rounded up to whole huge pages: malloc's
// own large blocks start and end mid-page, and the up to 4 MiB at their two ends, left to small
// pages, cost as much as the whole block did on huge pages.
// Only the executable carries this; the libraries and their tests use the standard allocator.

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::uintptr_t kHugePageSize = 2 * 1024 * 1024;

// Small blocks come from malloc as they are; large ones in whole, aligned huge pages (free()
// takes both).
void* allocateBlock(std::size_t size) {
    if (size < kHugePageSize) return std::malloc(size == 0 ? 1 : size);
    const std::size_t rounded = (size + kHugePageSize - 1) & ~(kHugePageSize - 1);
    if (rounded < size) return nullptr;  // the size was too close to the largest one
    void* block = std::aligned_alloc(kHugePageSize, rounded);
    if (block) madvise(block, rounded, MADV_HUGEPAGE);
    return block;
}

void* allocate(std::size_t size) {
    for (;;) {
        if (void* block = allocateBlock(size)) return block;
        const std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void operator delete(void* block) noexcept {
    std::free(block);
}
void operator delete[](void* block) noexcept {
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}
