#include "core/text/gb18030.h"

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

bool holdsOnlyWholeCharacters(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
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
