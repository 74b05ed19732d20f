#include "core/text/gb18030.h"

#include <cstdint>
#include <cstring>

namespace lumetta::text {

bool CharStartChecker::isCharStart(std::size_t pos) {
    if (pos >= m_text.size()) return pos == m_text.size();
    std::size_t walk = pos;
    while (walk > m_known && !isSynchronisingByte(static_cast<unsigned char>(m_text[walk - 1])))
        --walk;
    std::size_t start = walk;
    while (walk < pos) {
        start = walk;
        walk += charLength(m_text, walk);
    }
    // Either pos starts a character, or the one that covers it started at `start`.
    m_known = walk == pos ? pos : start;
    return walk == pos;
}

namespace {

// Whether the eight bytes from `at` on are ASCII, or all 0x81-0xFE: from a character start, the
// latter are four two-byte characters. Tested as one word: with the top bits cleared, the bytes
// of the latter must lie in 0x01-0x7E, so that neither one less nor one more sets a top bit.
bool eightBytesOfWholeCharacters(const char* at) {
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kTops = kOnes * 0x80;
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    const std::uint64_t low = word & ~kTops;
    const std::uint64_t tops = word & kTops;
    return tops == 0 || (tops == kTops && (((low - kOnes) | (low + kOnes)) & kTops) == 0);
}

}  // namespace

bool holdsOnlyWholeCharacters(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        // Most of a text is runs of Chinese or of ASCII, passed eight bytes at a time.
        if (pos + 8 <= text.size() && eightBytesOfWholeCharacters(text.data() + pos)) {
            pos += 8;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            ++pos;
            continue;
        }
        const std::size_t length = charLength(text, pos);
        if (length == 1) return false;
        pos += length;
    }
    return true;
}

std::size_t lastCharStart(std::string_view text) {
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) start = pos;
    return start;
}

}  // namespace lumetta::text
