#include "io/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace lumetta::io {

namespace {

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
    error = std::strerror(errno);
    return -1;
}

// Makes a rename in `folder` durable; a folder that cannot be synced does not undo the write.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool writeAll(int fd, std::string_view bytes, std::string& error) {
    while (!bytes.empty()) {
        const ssize_t count = write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         Durability durability) {
    std::filesystem::path target = path;
    std::error_code linkError;
    if (std::filesystem::is_symlink(target, linkError)) {
        const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, linkError);
        if (!linkError) target = resolved;
    }
    struct stat existing {};
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }

    std::filesystem::path temporary;
    const int fd = createTemporaryBeside(target, temporary, error);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes, error);
    // A file the user has made private stays private.
    if (ok && exists && fchmod(fd, existing.st_mode & 07777) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && durability == Durability::Synced && fsync(fd) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        error = std::strerror(errno);
        ok = false;
    }
    if (ok && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    if (durability == Durability::Synced) syncFolder(target.parent_path());
    return true;
}

}  // namespace lumetta::io
