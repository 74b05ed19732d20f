#pragma once
// Lanes for tests of many byte positions side by side: a loop that sets a flag per lane over a
// block of kLanes positions is one the compiler turns into vector code, where a flag for the
// whole loop or an early exit keeps it to one byte at a time. The last block of a text may
// overlap the one before, so that no tail of single bytes is left; lines are short, and such a
// tail cost more than the rest.

#include <cstddef>
#include <cstdint>
#include <cstring>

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

}  // namespace lumetta::text
