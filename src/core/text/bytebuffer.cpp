/*
 * Forwards ByteBuffer's copies, finds and replacements on its held string to the text helpers.
 */
#include "core/text/bytebuffer.h"

#include "core/text/textprimitives.h"

namespace lumetta::text {

std::string ByteBuffer::bytes(std::size_t start, std::size_t length) const {
    return std::string(mid(m_bytes, start, length));
}

long long ByteBuffer::find(std::string_view pattern, long long from) const {
    return text::find(m_bytes, pattern, from);
}

long long ByteBuffer::findLast(std::string_view pattern) const {
    return text::findLast(m_bytes, pattern);
}

void ByteBuffer::replaceAll(std::string_view pattern, std::string_view replacement) {
    replaceAllIn(m_bytes, pattern, replacement);
}

void ByteBuffer::removeBack(std::size_t count) {
    // Clamps to empty when count reaches the length, so removing 10 bytes from 4 leaves none
    // rather than underflowing.
    m_bytes.resize(count >= m_bytes.size() ? 0 : m_bytes.size() - count);
}

}  // namespace lumetta::text
