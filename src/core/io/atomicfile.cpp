#include "core/io/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/parallel/taskrunner.h"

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

std::string systemError() {
    return std::strerror(errno);
}

// Hands `bytes` to `write` until all are written, going on after interruptions; returns 0 or
// the error number. `write` takes the bytes still to write and returns what its system call
// returns.
template <typename Write>
int writeEvery(std::string_view bytes, Write&& write) {
    while (!bytes.empty()) {
        const ssize_t count = write(bytes);
        if (count < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

// Writes `bytes` at `offset` of `fd`, a text of megabytes in pieces side by side, each handed
// on to the disk as soon as it is written. ext4 sends a new file's data to the disk when it
// replaces an old one, so that a crash leaves the old content or the new; done by the rename,
// that work ran on one thread after all the writing (2 ms of 10 MB's rename).
bool writeInPieces(int fd, std::string_view bytes, off_t offset,
                   const parallel::Concurrency& concurrency, std::string& error) {
    const std::size_t pieces =
        parallel::pieceCount(bytes.size(), concurrency.threads, concurrency.minRangeBytes);
    std::vector<int> failures(pieces);
    parallel::runTasks(pieces, concurrency.threads, [&](std::size_t k) {
        const std::size_t start = bytes.size() / pieces * k;
        const std::size_t end = k + 1 == pieces ? bytes.size() : bytes.size() / pieces * (k + 1);
        off_t at = offset + static_cast<off_t>(start);
        failures[k] = writeEvery(bytes.substr(start, end - start), [&](std::string_view rest) {
            const ssize_t count = pwrite(fd, rest.data(), rest.size(), at);
            if (count > 0) at += count;
            return count;
        });
        // Only a start, which nothing waits for; should it fail, the rename starts it. A lone
        // piece gains nothing by it.
        if (pieces > 1 && failures[k] == 0)
            sync_file_range(fd, offset + static_cast<off_t>(start), static_cast<off_t>(end - start),
                            SYNC_FILE_RANGE_WRITE);
    });
    const auto failure = std::ranges::find_if(failures, [](int number) { return number != 0; });
    if (failure == failures.end()) return true;
    error = std::strerror(*failure);
    return false;
}

}  // namespace

bool writeAll(int fd, std::string_view bytes, std::string& error) {
    const int failure = writeEvery(
        bytes, [fd](std::string_view rest) { return write(fd, rest.data(), rest.size()); });
    if (failure != 0) error = std::strerror(failure);
    return failure == 0;
}

AtomicFileWriter::~AtomicFileWriter() {
    abandon();
}

bool AtomicFileWriter::open(const std::string& path, std::string& error,
                            const parallel::Concurrency& concurrency) {
    abandon();
    m_target = path;
    m_concurrency = concurrency;
    std::error_code linkError;
    if (std::filesystem::is_symlink(m_target, linkError)) {
        const std::filesystem::path resolved =
            std::filesystem::weakly_canonical(m_target, linkError);
        if (!linkError) m_target = resolved;
    }
    struct stat existing {};
    m_targetExisted = stat(m_target.c_str(), &existing) == 0;
    if (m_targetExisted && S_ISDIR(existing.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    // A rename would replace a file its owner has made read-only; writing it in place would
    // not be allowed, so neither is replacing it.
    if (m_targetExisted && access(m_target.c_str(), W_OK) != 0) {
        error = std::strerror(errno);
        return false;
    }
    m_targetMode = existing.st_mode & 07777;
    m_written = 0;
    m_fd = createTemporaryBeside(m_target, m_temporary, error);
    return m_fd >= 0;
}

bool AtomicFileWriter::append(std::string_view bytes, std::string& error) {
    if (!isOpen()) {
        error = std::strerror(EBADF);
        return false;
    }
    if (writeInPieces(m_fd, bytes, static_cast<off_t>(m_written), m_concurrency, error)) {
        m_written += bytes.size();
        return true;
    }
    // What an earlier append wrote stays whole; the part of this one goes.
    if (ftruncate(m_fd, static_cast<off_t>(m_written)) != 0) abandon();
    return false;
}

bool AtomicFileWriter::commit(std::string& error, Durability durability) {
    if (!isOpen()) {
        error = std::strerror(EBADF);
        return false;
    }
    bool ok = true;
    // A file the user has made private stays private.
    if (m_targetExisted && fchmod(m_fd, m_targetMode) != 0) {
        error = systemError();
        ok = false;
    }
    if (ok && durability == Durability::Synced && fsync(m_fd) != 0) {
        error = systemError();
        ok = false;
    }
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0 && ok) {
        error = systemError();
        ok = false;
    }
    if (ok && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        error = systemError();
        ok = false;
    }
    if (!ok) {
        unlink(m_temporary.c_str());
        return false;
    }
    if (durability == Durability::Synced) syncFolder(m_target.parent_path());
    return true;
}

void AtomicFileWriter::abandon() {
    if (!isOpen()) return;
    close(m_fd);
    m_fd = -1;
    unlink(m_temporary.c_str());
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         Durability durability, const parallel::Concurrency& concurrency) {
    return writeFileAtomically(path, std::span(&bytes, 1), error, durability, concurrency);
}

bool writeFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         std::string& error, Durability durability,
                         const parallel::Concurrency& concurrency) {
    AtomicFileWriter writer;
    if (!writer.open(path, error, concurrency)) return false;
    for (const std::string_view piece : pieces)
        if (!writer.append(piece, error)) return false;
    return writer.commit(error, durability);
}

}  // namespace lumetta::io
