#pragma once
// Lanes for tests of many byte positions side by side: a loop that sets a flag per lane over a
// block of kLanes positions is one the compiler turns into vector code, where a flag for the
// whole loop or an early exit keeps it to one byte at a time. The last block of a text may
// overlap the one before, so that no tail of single bytes is left; lines are short, and such a
// tail cost more than the rest.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lumetta::text {

inline constexpr std::size_t kLanes = 16;

// Whether any lane is set, read as two words: a loop over the lanes compiles to a dozen
// stores and loads.
inline bool anyLaneSet(const unsigned char (&lanes)[kLanes]) {
    std::uint64_t words[kLanes / sizeof(std::uint64_t)];
    static_assert(sizeof words == kLanes);
    std::memcpy(words, lanes, sizeof words);
    return (words[0] | words[1]) != 0;
}

// The first lane set in `lanes` (each 0 or 1), or kLanes when none is: the lowest set bit of
// the first word that holds one, the lanes being the words' bytes in memory order.
inline std::size_t firstLaneSet(const unsigned char (&lanes)[kLanes]) {
    std::uint64_t words[kLanes / sizeof(std::uint64_t)];
    std::memcpy(words, lanes, sizeof words);
    for (std::size_t word = 0; word < std::size(words); ++word) {
        if (words[word] != 0)
            return word * sizeof(std::uint64_t) +
                   static_cast<std::size_t>(std::countr_zero(words[word])) / 8;
    }
    return kLanes;
}

// containsBytes for a pattern of kLength bytes. The length is a constant, or the compiler
// leaves the lanes a byte at a time.
template <std::size_t kLength>
bool containsBytesOfLength(std::string_view text, std::string_view pattern) {
    if (text.size() < kLength + kLanes) return text.find(pattern) != std::string_view::npos;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char found[kLanes] = {};
    const auto testBlock = [&](std::size_t first) {
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            unsigned char matches = 1;
            for (std::size_t k = 0; k < kLength; ++k)
                matches &= static_cast<unsigned char>(bytes[first + k + lane] ==
                                                      static_cast<unsigned char>(pattern[k]));
            found[lane] |= matches;
        }
    };
    const std::size_t lastBlock = text.size() - kLength + 1 - kLanes;
    for (std::size_t first = 0; first < lastBlock; first += kLanes) testBlock(first);
    testBlock(lastBlock);
    return anyLaneSet(found);
}

// containsBytes for patterns of up to kLength bytes; longer ones by a plain search.
template <std::size_t kLength>
bool containsBytesUpTo(std::string_view text, std::string_view pattern) {
    if constexpr (kLength == 0) {
        return text.find(pattern) != std::string_view::npos;
    } else {
        if (pattern.size() == kLength) return containsBytesOfLength<kLength>(text, pattern);
        return containsBytesUpTo<kLength - 1>(text, pattern);
    }
}

// Whether the bytes of `pattern` stand anywhere in `text`, whether or not they start a
// character: a quick test in lanes before a search for whole characters, for patterns whose
// first byte is too common in Chinese text for a search that stops at each one to pay.
inline bool containsBytes(std::string_view text, std::string_view pattern) {
    return containsBytesUpTo<8>(text, pattern);
}

}  // namespace lumetta::text
