#pragma once
// The RC4 stream cipher, used to keep the support dialog's fixed texts out of plain sight in
// the program file. It obscures; it protects nothing.

#include <string>
#include <string_view>

namespace lumetta::web {

// Input bytes enciphered (or deciphered: the same operation) with the bytes of `key`; the
// output has the input's length. An empty input gives an empty output; an empty key leaves
// the state table in its initial order instead of failing on a division by zero.
std::string rc4(std::string_view input, std::string_view key);

}  // namespace lumetta::web
