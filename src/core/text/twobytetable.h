#pragma once
// Fast conversion between GB18030 and UTF-8 for the characters that make up nearly all Chinese
// text: ASCII and the two-byte codes. A table of the two-byte codes, built once from iconv,
// converts them without a call per character; whatever else a text holds (four-byte codes,
// stray bytes) is left to the caller, who converts it the slow way. The tables are iconv's own
// mapping, so both ways give the same bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::text {

// Appends the UTF-8 form of `gb18030` to `utf8` when every character of it is ASCII or a
// two-byte code; otherwise appends nothing and returns false.
bool appendTwoByteTextAsUtf8(std::string_view gb18030, std::string& utf8);

// Writes the GB18030 form of the one UTF-8 character `utf8Char` at `out` and moves `out` past
// it when it is ASCII or has a two-byte code; otherwise writes nothing and returns false.
bool writeUtf8CharAsGb18030(std::string_view utf8Char, char*& out);

}  // namespace lumetta::text
