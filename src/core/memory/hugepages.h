#pragma once
// adviseHugePages: asks the system to back a large, freshly reserved buffer with 2 MiB pages.
// Filled 4 KiB page by 4 KiB page, a buffer as large as a 100 MB text costs 25,000 page
// faults, which on virtual machines took longer than typesetting the text; with huge pages it
// costs 50. Only the whole huge pages inside the buffer are advised, and only pages not yet
// touched are affected; where the system offers no such advice it does nothing.

#include <cstddef>

namespace lumetta::memory {

void adviseHugePages(const void* data, std::size_t size);

}  // namespace lumetta::memory
