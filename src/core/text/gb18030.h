#pragma once
// The character structure of GB18030 bytes, the engine's text form.
//
// A character is one of: an ASCII byte (0x00-0x7F); a lead byte 0x81-0xFE followed by a trail
// byte 0x40-0x7E or 0x80-0xFE; a lead byte, a digit, a lead byte, a digit. Any other byte
// (0x80, 0xFF, a lead byte without a fitting follower) is a stray byte and counts as a
// character of its own, so that every byte belongs to exactly one character.

#include <cstddef>
#include <string_view>

namespace lumetta::text {

// Length in bytes (1, 2 or 4) of the character that starts at byte index `pos` of `text`.
inline std::size_t charLength(std::string_view text, std::size_t pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byteAt(pos);
    if (lead < 0x81 || lead == 0xFF || pos + 1 >= text.size()) return 1;
    const unsigned second = byteAt(pos + 1);
    if ((second >= 0x40 && second <= 0x7E) || (second >= 0x80 && second <= 0xFE)) return 2;
    if (second >= 0x30 && second <= 0x39 && pos + 3 < text.size()) {
        const unsigned third = byteAt(pos + 2);
        const unsigned fourth = byteAt(pos + 3);
        if (third >= 0x81 && third <= 0xFE && fourth >= 0x30 && fourth <= 0x39) return 4;
    }
    return 1;
}

// Whether every character of `text` is a whole one: no stray byte anywhere.
bool holdsOnlyWholeCharacters(std::string_view text);

// True when the byte can never lie inside a character: an ASCII byte below 0x40 other than
// the digits. A byte search for a pattern that starts with such a byte finds only whole
// characters, and the byte after such a byte always starts a character.
inline bool isSynchronisingByte(unsigned char byte) {
    return byte < 0x30 || (byte > 0x39 && byte < 0x40);
}

// Answers "does a character start at byte index pos?" for positions asked in ascending order,
// in time linear in the text as a whole: it walks forward from the last position it knows to
// be a character start, or from just after the nearest synchronising byte, whichever is later.
class CharStartChecker {
public:
    explicit CharStartChecker(std::string_view text) : m_text(text) {}

    // `pos` must not be smaller than the position of the previous call.
    bool isCharStart(std::size_t pos);

private:
    std::string_view m_text;
    std::size_t m_known = 0;  // a character start at or before every position asked so far
};

// Index just past the last character of `text` that is not in `skip`, walking forward once.
// Returns 0 when every character is in `skip`. `skip` receives the character's bytes.
template <typename Predicate>
std::size_t endOfLastCharNotMatching(std::string_view text, Predicate skip) {
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = charLength(text, pos);
        if (!skip(text.substr(pos, length))) end = pos + length;
        pos += length;
    }
    return end;
}

// Byte index where the last character of `text` starts (text must not be empty).
std::size_t lastCharStart(std::string_view text);

}  // namespace lumetta::text
