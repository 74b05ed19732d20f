#pragma once
// The length of an editor text (UTF-16, LF line breaks) in the engine's form: GB18030 bytes
// with CR LF line breaks, as the status bar reports it. Counted, not converted, so that a
// change of a few characters in a long text costs as much as those characters.

#include <cstddef>
#include <string_view>

namespace lumetta::document {

// ASCII counts 1 byte and LF 2 (it becomes CR LF); a character of GBK 2; any other character,
// and a code unit that is no character (it becomes U+FFFD), 4.
std::size_t engineByteLength(std::u16string_view text);

}  // namespace lumetta::document
