// The program's global operator new: malloc, plus transparent huge pages for large blocks.
//
// Typesetting a large text builds a few buffers as large as the text. Filled page by page,
// each 4 KiB page costs a page fault, and on virtual machines these faults outweighed the
// typesetting itself (a 10 MB text: about 2,500 faults, 100 ms of CPU time against 70 ms with
// huge pages). Where the system grants huge pages only on request, as Debian's default does,
// asking for them on large blocks makes that cost vanish; elsewhere the advice does nothing.
// Only the executable carries this; the libraries and their tests use the standard allocator.

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::uintptr_t kHugePageSize = 2 * 1024 * 1024;

void adviseHugePages(void* block, std::size_t size) {
    const auto begin = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (begin + kHugePageSize - 1) & ~(kHugePageSize - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePageSize - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* allocate(std::size_t size) {
    for (;;) {
        if (void* block = std::malloc(size == 0 ? 1 : size)) {
            if (size >= kHugePageSize) adviseHugePages(block, size);
            return block;
        }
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
