#include "core/engine/latinspacing.h"

#include <cstdint>

#include "core/text/gb18030.h"

namespace lumetta::engine {

namespace {

// The rank of a four-byte code among all four-byte codes: the four-byte area is numbered
// straight through, so a range of code points in it is a range of ranks.
constexpr std::uint32_t fourByteRank(unsigned b1, unsigned b2, unsigned b3, unsigned b4) {
    return (((b1 - 0x81) * 10 + (b2 - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30);
}

struct RankRange {
    std::uint32_t first;
    std::uint32_t last;
};

constexpr RankRange kFourByteIdeographs[] = {
    {fourByteRank(0x81, 0x39, 0xEE, 0x39), fourByteRank(0x82, 0x35, 0x88, 0x38)},  // U+3400-4DBF
    {fourByteRank(0x82, 0x35, 0x8F, 0x33), fourByteRank(0x82, 0x35, 0x98, 0x32)},  // U+9FA6-9FFF
    {fourByteRank(0x95, 0x32, 0x82, 0x36), fourByteRank(0x9F, 0x36, 0x85, 0x37)},  // U+20000-3FFFF
};

// `trail` is a valid trail byte (0x40-0x7E, 0x80-0xFE).
bool isTwoByteIdeograph(unsigned lead, unsigned trail) {
    if (lead <= 0xA0) return true;                         // 8140-A0FE
    if (lead >= 0xAA && trail <= 0xA0) return true;        // AA40-FEA0
    return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1;  // B0A1-F7FE
}

bool isLatinLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isPrintableAscii(char c) {
    return c > ' ' && c < '\x7F';
}

bool isAddress(std::string_view run) {
    return run.find("://") != std::string_view::npos ||
           run.find_first_of("@/\\") != std::string_view::npos;
}

}  // namespace

bool isChineseCharacter(std::string_view character) {
    const std::size_t length = text::charLength(character, 0);
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(character[i]); };
    if (length == 2) return isTwoByteIdeograph(byteAt(0), byteAt(1));
    if (length != 4) return false;
    const std::uint32_t rank = fourByteRank(byteAt(0), byteAt(1), byteAt(2), byteAt(3));
    for (const RankRange& range : kFourByteIdeographs)
        if (rank >= range.first && rank <= range.last) return true;
    return false;
}

std::string spaceChineseAndLatin(std::string_view text) {
    std::string result;
    result.reserve(text.size() + text.size() / 16);
    std::size_t copied = 0;  // the text before this is in the result
    // The character before the current position; only a run of printable ASCII asks for it.
    std::size_t previousStart = 0;
    std::size_t previousLength = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (!isPrintableAscii(text[pos])) {
            previousStart = pos;
            previousLength = text::charLength(text, pos);
            pos += previousLength;
            continue;
        }
        // A run of printable ASCII: each of its bytes is a character of its own.
        std::size_t end = pos;
        while (end < text.size() && isPrintableAscii(text[end])) ++end;
        const std::string_view run = text.substr(pos, end - pos);
        const bool spaced = !isAddress(run);
        const bool before = spaced && previousLength > 1 && isLatinLetterOrDigit(run.front()) &&
                            isChineseCharacter(text.substr(previousStart, previousLength));
        const bool after = spaced && isLatinLetterOrDigit(run.back()) && end < text.size() &&
                           isChineseCharacter(text.substr(end));
        // Untouched text goes over in one piece.
        if (before || after) {
            result.append(text.substr(copied, pos - copied));
            if (before) result += ' ';
            result.append(run);
            if (after) result += ' ';
            copied = end;
        }
        previousLength = 1;
        pos = end;
    }
    result.append(text.substr(copied));
    return result;
}

}  // namespace lumetta::engine
