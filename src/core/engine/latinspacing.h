#pragma once
// Spacing between Chinese and Latin: one ASCII space goes between a Chinese character and a
// Latin letter or digit that touch, in either order. Nothing is put next to any other
// character (punctuation, spaces, symbols), so a space that is already there is never doubled
// and running the stage twice changes nothing.
//
// A Chinese character is a CJK ideograph as GB18030 holds it:
//   - two bytes in the ideograph areas: B0A1-F7FE (GB2312's two levels), 8140-A0FE and
//     AA40-FEA0 (the ideographs GBK added), trail byte 7F excepted;
//   - four bytes for CJK Extension A (U+3400-U+4DBF), the ideographs U+9FA6-U+9FFF, and the
//     ideograph planes 2 and 3 (U+20000-U+3FFFF).
// A Latin letter or digit is an ASCII letter A-Z, a-z or digit 0-9. The full-width letters and
// digits (A3B0-A3FA) are not: they already take a Chinese character's width and are set
// without spaces, as the full-width conversion means them to be.
//
// Addresses are left as they are: a run of non-space printable ASCII (0x21-0x7E) that holds
// "://", "@", "/" or "\" is taken for a URL, an e-mail address or a file path, and no space is
// put at its ends either, since such a run often goes on in Chinese characters (a wiki page's
// address, a folder name) that a space would cut off.

#include <string>
#include <string_view>

namespace lumetta::engine {

// Whether the character at the start of `character` (1, 2 or 4 bytes of GB18030) is a Chinese
// character in the sense above.
bool isChineseCharacter(std::string_view character);

// `text` (GB18030) with the spaces put in.
std::string spaceChineseAndLatin(std::string_view text);

}  // namespace lumetta::engine
