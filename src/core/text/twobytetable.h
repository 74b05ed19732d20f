#pragma once
// Fast conversion between GB18030 and UTF-8 for the characters that make up nearly all Chinese
// text: ASCII and the two-byte codes. A table of the two-byte codes, built once from iconv,
// converts them without a call per character; each function stops at whatever else a text
// holds (four-byte codes, stray bytes), which the caller converts the slow way. The tables are
// iconv's own mapping, so both ways give the same bytes.

#include <cstddef>
#include <string_view>

namespace lumetta::text {

// Writes the UTF-8 form of the longest start of `gb18030` that holds only ASCII and two-byte
// codes at `out`, which has room for three bytes for every two of `gb18030` and three more;
// moves `out` past what it wrote and returns how many bytes of `gb18030` it took.
std::size_t writeTwoByteTextAsUtf8(std::string_view gb18030, char*& out);

// Writes the GB18030 form of the longest start of `utf8` that holds only well-formed
// characters which are ASCII or have a two-byte code at `out`, which has room for as many
// bytes as `utf8` holds; moves `out` past what it wrote and returns how many bytes it took.
std::size_t writeUtf8AsTwoByteText(std::string_view utf8, char*& out);

}  // namespace lumetta::text
