#pragma once
// Reading a whole file into memory, with the reason when it cannot be read.

#include <string>

namespace lumetta::io {

// The whole content of the regular file at `path` in `bytes`. On failure returns false and
// `error` says why (a folder is refused rather than read as empty).
bool readWholeFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace lumetta::io
