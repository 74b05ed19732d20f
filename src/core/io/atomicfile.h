#pragma once
// File writes that never leave a half-written file: the bytes go into a new file in the same
// folder, which is then renamed over the target, so that a reader sees the old or the new
// content and a failed write leaves the old file intact. Used for config.ini, the command
// line's outputs and the batch run's outputs.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/parallel/concurrency.h"

namespace lumetta::io {

enum class Durability {
    Written,  // handed to the system: enough for outputs a program can write again
    Synced,   // on the disk before the rename, and the rename too: settings survive a crash
};

// One replacement of a file, written in pieces: open(), append() as often as needed, then
// commit() puts it in place. A writer destroyed before commit() removes what it wrote, and the
// target keeps its old content. An existing file keeps its permissions and is replaced only
// when it may be written; a symbolic link stays and the file it points to gets the new content.
class AtomicFileWriter {
public:
    AtomicFileWriter() = default;
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Starts the replacement of `path`, whose appends may use the threads `concurrency`
    // allows. On failure returns false and `error` says why.
    bool open(const std::string& path, std::string& error,
              const parallel::Concurrency& concurrency = {});
    bool isOpen() const { return m_fd >= 0; }
    // Adds `bytes`, megabytes in pieces side by side. A failed append leaves what was appended
    // before it, and nothing of `bytes`.
    bool append(std::string_view bytes, std::string& error);
    // Renames the written file over the target; the writer is closed afterwards either way.
    bool commit(std::string& error, Durability durability = Durability::Written);
    // Removes the written file; the target stays as it was.
    void abandon();

private:
    int m_fd = -1;
    std::filesystem::path m_target;
    std::filesystem::path m_temporary;
    bool m_targetExisted = false;
    unsigned m_targetMode = 0;
    std::size_t m_written = 0;
    parallel::Concurrency m_concurrency;
};

// Replaces the file at `path` as a whole. On failure returns false, `error` says why and
// nothing is left behind.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         Durability durability = Durability::Written,
                         const parallel::Concurrency& concurrency = {});

// The same with the new content in pieces, written one after the other.
bool writeFileAtomically(const std::string& path, std::span<const std::string_view> pieces,
                         std::string& error, Durability durability = Durability::Written,
                         const parallel::Concurrency& concurrency = {});

// Writes all of `bytes` to `fd`, going on after interruptions.
bool writeAll(int fd, std::string_view bytes, std::string& error);

}  // namespace lumetta::io
