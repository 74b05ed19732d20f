#pragma once
// Random strings for the random string window: a pool of characters from the ticked sets and
// a length between two bounds. The caller owns the random engine and seeds it, from the clock
// once per string in the window, with a fixed number in tests.

#include <random>
#include <string>
#include <string_view>

namespace lumetta::tools {

inline constexpr std::string_view kDigits = "1234567890";
inline constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
inline constexpr std::string_view kSmallLetters = "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view kSymbols = "@#$%^&*-=+";

// Which sets are ticked; the defaults are the window's at opening.
struct CharacterSets {
    bool digits = true;
    bool capitals = true;
    bool smallLetters = true;
    bool symbols = false;
};

// The ticked sets joined in the order digits, capitals, small letters, symbols.
std::string characterPool(const CharacterSets& sets);

// The allowed range of the lower bound; the upper bound may go from the lower bound to
// kHighestUpperBound.
inline constexpr int kLowestLowerBound = 3;
inline constexpr int kHighestLowerBound = 128;
inline constexpr int kHighestUpperBound = 256;

// The string length, both bounds included; the defaults are the window's at opening.
struct LengthBounds {
    int lower = 6;
    int upper = 10;
};

// The bounds after a number has been typed into the lower-bound box: the lower bound is put
// into its allowed range, and the upper bound into the range from there to kHighestUpperBound
// (an upper bound below the new lower one is raised to it). The lower bound of the result is
// also the upper-bound box's new lowest allowed value.
LengthBounds afterLowerBoundTyped(int typedLower, int upper);

// A string of `bounds.lower` to `bounds.upper` characters, each length equally likely, each
// character drawn from `pool` with equal chance (so a character that occurs twice in the pool
// is twice as likely). An upper bound below the lower one counts as equal to it, so that a
// string always results; a length below zero gives the empty string, and so does the empty
// pool.
std::string randomString(std::string_view pool, LengthBounds bounds, std::mt19937& engine);

}  // namespace lumetta::tools
