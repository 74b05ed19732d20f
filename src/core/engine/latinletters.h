#pragma once
// Latin letters and digits among GB18030 characters: the ASCII ones, the full-width ones and
// the accented letters (the pinyin letters of the double-byte area and the Latin letters that
// GB18030 codes in four bytes). The stages that treat Latin text apart from Chinese ask here.

#include <string_view>

namespace lumetta::engine {

// Whether `character` (the bytes of one whole GB18030 character) is a Latin letter.
bool isLatinLetter(std::string_view character);

// Whether `character` is a Latin letter or an Arabic digit, ASCII or full-width.
bool isLatinLetterOrDigit(std::string_view character);

}  // namespace lumetta::engine
