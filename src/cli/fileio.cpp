/*
 * Reads a whole input into an InputBytes and writes whole outputs to standard output. A non-empty
 * regular file is mapped read-only into memory. Any other input, or a file whose mapping fails, is
 * read into a string that grows as the input delivers. InputBytes owns either the mapping or the
 * buffer, never both. view() exposes whichever one is held, and it is valid only until the next
 * read, move or destruction.
 */
#include "fileio.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/io/atomicfile.h"

namespace lumetta::cli {

namespace {

constexpr std::size_t kMinimumReadBuffer = 64 * 1024;

std::string reasonOf(int errorNumber) {
    return std::strerror(errorNumber);
}

// Reads into one buffer that grows as the input delivers.
bool readAll(int fd, std::string& bytes, std::string& error) {
    // The buffer starts at 64 KiB and doubles each time it fills. For a 100 KiB pipe, the first 64
    // KiB fill it, it grows to 128 KiB, end of input comes after 100 KiB, and a final resize trims
    // it to 100 KiB.
    bytes.resize(kMinimumReadBuffer);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t count = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count == 0) break;
        if (count < 0) {
            // A read interrupted by a signal is retried rather than reported.
            if (errno == EINTR) continue;
            error = reasonOf(errno);
            // On failure the partial input is dropped, so the caller never sees truncated bytes as
            // a whole input.
            bytes.clear();
            return false;
        }
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return true;
}

}  // namespace

InputBytes::InputBytes(InputBytes&& other) noexcept {
    *this = std::move(other);
}

InputBytes& InputBytes::operator=(InputBytes&& other) noexcept {
    if (this != &other) {
        release();
        // The source is left with no mapping, so its destructor cannot unmap the pages that now
        // belong to this object.
        m_mapping = std::exchange(other.m_mapping, nullptr);
        m_mappedSize = std::exchange(other.m_mappedSize, 0);
        m_buffer = std::move(other.m_buffer);
    }
    return *this;
}

InputBytes::~InputBytes() {
    release();
}

void InputBytes::release() {
    // Unmapping and clearing both members lets the same object be reused for another read.
    if (m_mapping) munmap(m_mapping, m_mappedSize);
    m_mapping = nullptr;
    m_mappedSize = 0;
    m_buffer.clear();
}

std::string_view InputBytes::view() const {
    if (m_mapping) return {static_cast<const char*>(m_mapping), m_mappedSize};
    return m_buffer;
}

bool InputBytes::readFile(const std::string& path, std::string& error) {
    // An earlier mapping or buffer is released first, so view() never returns a previous input.
    release();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = reasonOf(errno);
        return false;
    }
    struct stat info {};
    // An empty regular file reports size 0 and skips mapping, which cannot map zero bytes; the
    // read path then yields an empty buffer.
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // Mapped pages come straight from the page cache: no buffer to clear and fill.
        const auto size = static_cast<std::size_t>(info.st_size);
        // MAP_POPULATE faults the pages in at mapping time. MAP_PRIVATE with PROT_READ means the
        // file can never be changed through this mapping.
        void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapping != MAP_FAILED) {
            // The descriptor can be closed at once; the mapping stays valid until munmap.
            close(fd);
            m_mapping = mapping;
            m_mappedSize = size;
            return true;
        }
    }
    // Files that report no size (those of /proc) or cannot be mapped are read.
    const bool ok = readAll(fd, m_buffer, error);
    close(fd);
    return ok;
}

bool InputBytes::readStandardInput(std::string& error) {
    release();
    return readAll(STDIN_FILENO, m_buffer, error);
}

bool writeStandardOutput(std::string_view bytes, std::string& error) {
    return io::writeAll(STDOUT_FILENO, bytes, error);
}

}  // namespace lumetta::cli
