#pragma once
// Whole-file writes that never leave a half-written file: the bytes go into a new file in the
// same folder, which is then renamed over the target, so that a reader sees the old or the new
// content and a failed write leaves the old file intact. Used for config.ini and for the
// command line's outputs.

#include <string>
#include <string_view>

namespace lumetta::io {

enum class Durability {
    Written,  // handed to the system: enough for outputs a program can write again
    Synced,   // on the disk before the rename, and the rename too: settings survive a crash
};

// Replaces the file at `path` as a whole. An existing file keeps its permissions; a symbolic
// link stays and the file it points to gets the new content. On failure returns false, `error`
// says why and nothing is left behind.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         Durability durability = Durability::Written);

// Writes all of `bytes` to `fd`, going on after interruptions.
bool writeAll(int fd, std::string_view bytes, std::string& error);

}  // namespace lumetta::io
