#pragma once
// generateWebCopy: GBK text that looks like prose copied from a web page, for measuring the
// engine on realistic input. Hard-wrapped lines of 30 to 40 characters drawn from a few
// hundred common hanzi, about one in ten a punctuation mark (full-width and half-width mixed),
// quotations in both quote styles, some ASCII words and numbers, stray spaces, tabs and
// full-width spaces at line starts and ends, blank lines between paragraphs, CR LF breaks.
//
// The bytes depend only on the size and the seed: the same call gives the same text on every
// machine and standard library, so that figures taken on different days compare.

#include <cstddef>
#include <cstdint>
#include <string>

namespace lumetta::bench {

inline constexpr std::uint32_t kWebCopySeed = 20260314;

// Exactly `byteCount` bytes. The text is cut where the size is reached; a character is never
// cut in half (a space takes the place of a lone lead byte).
std::string generateWebCopy(std::size_t byteCount, std::uint32_t seed = kWebCopySeed);

}  // namespace lumetta::bench
