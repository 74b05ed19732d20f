#include "core/engine/latinletters.h"

namespace lumetta::engine {

namespace {

bool isAsciiLetter(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

bool isAsciiDigit(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}

// The linear index of a four-byte character among all four-byte codes, as GB18030 counts them.
unsigned fourByteIndex(std::string_view character) {
    const auto byteAt = [&](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(character[i]));
    };
    return (((byteAt(0) - 0x81) * 10 + (byteAt(1) - 0x30)) * 126 + (byteAt(2) - 0x81)) * 10 +
           (byteAt(3) - 0x30);
}

// The four-byte codes of U+00C0..U+024F (Latin-1 letters, Latin Extended-A and -B) and of
// U+1E00..U+1EFF (Latin Extended Additional). The letters of these blocks that have double-byte
// codes (the pinyin letters) leave no gap: GB18030 skips them when it numbers the four-byte
// codes, and the two signs among Latin-1's letters (× ÷) are double-byte too.
constexpr unsigned kLatinFourByteFirst = 58;  // 81 30 86 38, À
constexpr unsigned kLatinFourByteLast = 426;  // 81 30 AB 36, ɏ
constexpr unsigned kExtendedFirst = 7394;     // 81 35 EE 34, Ḁ
constexpr unsigned kExtendedLast = 7649;      // 81 36 89 39, ỿ

}  // namespace

bool isLatinLetter(std::string_view character) {
    if (character.size() == 1) return isAsciiLetter(static_cast<unsigned char>(character[0]));
    if (character.size() == 2) {
        const auto lead = static_cast<unsigned char>(character[0]);
        const auto trail = static_cast<unsigned char>(character[1]);
        if (lead == 0xA3)
            return (trail >= 0xC1 && trail <= 0xDA) || (trail >= 0xE1 && trail <= 0xFA);
        return lead == 0xA8 && trail >= 0xA1 && trail <= 0xC0;  // ā á ǎ à ... ü ê ɑ ḿ ń ň ǹ ɡ
    }
    if (character.size() != 4) return false;
    const unsigned index = fourByteIndex(character);
    return (index >= kLatinFourByteFirst && index <= kLatinFourByteLast) ||
           (index >= kExtendedFirst && index <= kExtendedLast);
}

bool isLatinLetterOrDigit(std::string_view character) {
    if (character.size() == 1) {
        const auto byte = static_cast<unsigned char>(character[0]);
        return isAsciiLetter(byte) || isAsciiDigit(byte);
    }
    if (character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xA3) {
        const auto trail = static_cast<unsigned char>(character[1]);
        if (trail >= 0xB0 && trail <= 0xB9) return true;  // ０-９
    }
    return isLatinLetter(character);
}

}  // namespace lumetta::engine
