/*
 * Reads a whole file into a string with POSIX calls, refuses folders, and turns the errno of any
 * failing call into a message through fail.
 */
#include "core/io/readfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lumetta::io {

namespace {

bool fail(std::string& error, int code) {
    error = std::strerror(code);
    return false;
}

}  // namespace

bool readWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    struct stat status {};
    if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        // When fstat fails, status stays zeroed, so S_ISDIR is false and fstat's errno is
        // reported; a folder is reported as EISDIR.
        const int code = S_ISDIR(status.st_mode) ? EISDIR : errno;
        close(fd);
        return fail(error, code);
    }
    bytes.clear();
    // The size is a hint: a file that grows or shrinks meanwhile is read to its actual end.
    bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        // Room runs out only when the file grew past its stat size, because the byte added beyond
        // that size lets the last read return 0 first: a 10-byte file gets 11 bytes, reads 10,
        // then reads 0.
        if (filled == bytes.size()) bytes.resize(bytes.size() * 2);
        const ssize_t count = read(fd, bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            // A read interrupted by a signal is tried again.
            if (errno == EINTR) continue;
            const int code = errno;
            close(fd);
            bytes.clear();
            return fail(error, code);
        }
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    close(fd);
    // Trims the spare room to the bytes actually read.
    bytes.resize(filled);
    return true;
}

}  // namespace lumetta::io
