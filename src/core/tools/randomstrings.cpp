/*
 * Builds the random string window's character pool and its strings. characterPool joins the ticked
 * sets, afterLowerBoundTyped keeps the two length bounds in their ranges, and randomString draws a
 * length and then each character with the caller's engine.
 */
#include "core/tools/randomstrings.h"

#include <algorithm>
#include <cstddef>

namespace lumetta::tools {

std::string characterPool(const CharacterSets& sets) {
    std::string pool;
    if (sets.digits) pool += kDigits;
    if (sets.capitals) pool += kCapitals;
    if (sets.smallLetters) pool += kSmallLetters;
    if (sets.symbols) pool += kSymbols;
    return pool;
}

LengthBounds afterLowerBoundTyped(int typedLower, int upper) {
    // For example, typing 200 with upper 150 gives {128, 150}, and typing 1 with upper 2 gives {3,
    // 3}.
    const int lower = std::clamp(typedLower, kLowestLowerBound, kHighestLowerBound);
    return {lower, std::clamp(upper, lower, kHighestUpperBound)};
}

std::string randomString(std::string_view pool, LengthBounds bounds, std::mt19937& engine) {
    std::string result;
    // The length is drawn before the empty-pool check, so the engine always advances once here.
    // Bounds {8, 5} draw from 8..8.
    const int length = std::uniform_int_distribution<int>(
        bounds.lower, std::max(bounds.lower, bounds.upper))(engine);
    if (pool.empty() || length <= 0) return result;
    std::uniform_int_distribution<std::size_t> position(0, pool.size() - 1);
    result.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) result.push_back(pool[position(engine)]);
    return result;
}

}  // namespace lumetta::tools
