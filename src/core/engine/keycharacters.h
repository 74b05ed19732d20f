#pragma once
// The characters of every key in the dictionaries of the OpenCC configurations the script
// conversion uses (openccconfigs.h), read from them when the program was built, with the data
// directory they came from and its fingerprint (directoryfingerprint.h). A character in no key
// is never part of a match, so OpenCC copies it and no phrase reaches across it.

#include <cstdint>
#include <span>
#include <string_view>

namespace lumetta::engine {

struct KeyCharacters {
    std::string_view dataDirectory;
    std::uint64_t dataFingerprint = 0;
    std::span<const char32_t> characters;  // ascending
};

// Made by the build (lumetta-key-characters).
const KeyCharacters& builtKeyCharacters();

}  // namespace lumetta::engine
