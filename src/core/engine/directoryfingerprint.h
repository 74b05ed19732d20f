#pragma once
// A fingerprint of a directory's files, names and contents, so that data read from them when
// the program was built is used only while they are still the same.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace lumetta::engine {

// FNV-1a (by words) of each regular file's name, size and bytes, in the order of their names;
// nothing when the directory or one of its files cannot be read.
std::optional<std::uint64_t> fingerprintDirectory(const std::filesystem::path& directory);

}  // namespace lumetta::engine
