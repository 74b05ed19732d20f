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

namespace lumetta::cli {

namespace {

constexpr std::size_t kMinimumReadBuffer = 64 * 1024;

std::string reasonOf(int errorNumber) {
    return std::strerror(errorNumber);
}

// Reads into one buffer that grows as the input delivers.
bool readAll(int fd, std::string& bytes, std::string& error) {
    bytes.resize(kMinimumReadBuffer);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t count = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            error = reasonOf(errno);
            bytes.clear();
            return false;
        }
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return true;
}

bool writeAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t count = write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            error = reasonOf(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

// A new file beside `target`, created exclusively so that no other file is ever touched.
int createTemporaryBeside(const std::filesystem::path& target, std::filesystem::path& created,
                          std::string& error) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string stem = ".";
    stem += target.filename().string();
    stem += ".lumetta-" + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        created = folder / (stem + std::to_string(attempt));
        const int fd = open(created.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    error = reasonOf(errno);
    return -1;
}

}  // namespace

InputBytes::InputBytes(InputBytes&& other) noexcept {
    *this = std::move(other);
}

InputBytes& InputBytes::operator=(InputBytes&& other) noexcept {
    if (this != &other) {
        release();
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
    release();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = reasonOf(errno);
        return false;
    }
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        // Mapped pages come straight from the page cache: no buffer to clear and fill.
        const auto size = static_cast<std::size_t>(info.st_size);
        void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (mapping != MAP_FAILED) {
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

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::filesystem::path target = path;
    std::error_code linkError;
    // Through a symbolic link: the link stays and the file it points to gets the new content.
    if (std::filesystem::is_symlink(target, linkError)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, linkError);
        if (!linkError) target = resolved;
    }
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = reasonOf(EISDIR);
        return false;
    }

    std::filesystem::path temporary;
    const int fd = createTemporaryBeside(target, temporary, error);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes, error);
    if (ok && exists && fchmod(fd, existing.st_mode & 07777) != 0) {
        error = reasonOf(errno);
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        error = reasonOf(errno);
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = reasonOf(errno);
        ok = false;
    }
    if (!ok) unlink(temporary.c_str());
    return ok;
}

bool writeStandardOutput(std::string_view bytes, std::string& error) {
    return writeAll(STDOUT_FILENO, bytes, error);
}

}  // namespace lumetta::cli
