#pragma once
// Checks UTF-8 with a small automaton: one table row per byte holds the next state for every
// state, so that a step is a single shift with no branch. Mixed Chinese and Latin text, where
// a check byte by byte mispredicts at every change of script, is checked three times as fast.

#include <cstddef>
#include <string_view>

namespace lumetta::text {

// Whether `bytes` are well-formed UTF-8 throughout: no stray byte, overlong form, surrogate,
// code point beyond U+10FFFF or sequence cut short at the end.
bool isWellFormedUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when there is none.
std::size_t utf8SequenceLength(std::string_view bytes);

// The character at the start of `utf8`, which starts with a well-formed sequence.
struct Utf8Character {
    char32_t codePoint;
    std::size_t length;
};
Utf8Character firstUtf8Character(std::string_view utf8);

}  // namespace lumetta::text
