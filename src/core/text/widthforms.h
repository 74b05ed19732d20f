#pragma once
// The plain mapping between the full-width forms U+FF01-U+FF5E and U+3000 and the ASCII
// characters 0x21-0x7E and the space, on GB18030 text. Every other character stays.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::text {

// Every full-width form becomes its ASCII partner.
std::string halfWidthForms(std::string_view text);

// Every ASCII character 0x21-0x7E and the ASCII space become their full-width partners.
std::string fullWidthForms(std::string_view text);

// A map from two-byte characters to one ASCII byte each ('\0': the character stays), indexed
// by twoByteIndex.
using AsciiForTwoByte = std::array<char, 0x10000>;

inline std::size_t twoByteIndex(char lead, char trail) {
    return static_cast<std::size_t>(static_cast<unsigned char>(lead)) << 8 |
           static_cast<unsigned char>(trail);
}

// The map of halfWidthForms: every full-width form to its ASCII partner.
const AsciiForTwoByte& halfWidthMap();

// Every two-byte character that `map` names becomes its ASCII byte; everything else stays.
std::string narrowTwoByteCharacters(std::string_view text, const AsciiForTwoByte& map);

}  // namespace lumetta::text
