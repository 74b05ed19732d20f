#include "core/engine/noise.h"

#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

enum class LastChar { Noise, NotNoise, Unsettled };

// What the last bytes of a non-empty text tell about its last character; Unsettled when only a
// walk through the characters can tell. `knownStart` is a character start that the judgement
// need not look before; it moves on to a later one where the judgement learns of one.
LastChar judgeLastChar(std::string_view text, std::size_t& knownStart) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto isDigit = [](unsigned byte) { return byte >= '0' && byte <= '9'; };
    const auto isLead = [](unsigned byte) { return byte >= 0x81 && byte <= 0xFE; };
    const std::size_t size = text.size();
    const unsigned last = byteAt(size - 1);
    if (text::isSynchronisingByte(last)) return LastChar::Noise;  // always an ASCII character
    if (isDigit(last)) {
        // ASCII unless it ends a four-byte character: lead, digit, lead, digit.
        const bool fourByteShape = size >= knownStart + 4 && isLead(byteAt(size - 4)) &&
                                   isDigit(byteAt(size - 3)) && isLead(byteAt(size - 2));
        return fourByteShape ? LastChar::Unsettled : LastChar::Noise;
    }
    if (last == 0xA1) {
        // Noise only as the second half of A1 A1.
        if (size < knownStart + 2 || byteAt(size - 2) != 0xA1) return LastChar::NotNoise;
        return text::startsCharacterByPairs(text, size - 2, knownStart) ? LastChar::Noise
                                                                        : LastChar::NotNoise;
    }
    // No character holding another byte 0x80 or above is noise.
    if (last >= 0x80) return LastChar::NotNoise;
    // 0x40-0x7F: an ASCII character, unless it is the trail byte of the lead byte before it.
    if (last == 0x7F) return LastChar::Noise;
    return text::startsCharacterByPairs(text, size - 1, knownStart) ? LastChar::Noise
                                                                    : LastChar::NotNoise;
}

// withoutTrailingNoise by walking the characters. The second byte of a character may be an ASCII
// letter (D5 66), so characters are walked from the front, but only from the last synchronising
// byte on: a character starts right after it. When all after it is noise, so is the byte
// itself, and the walk steps back.
std::string_view withoutTrailingNoiseByWalking(std::string_view line) {
    std::size_t end = line.size();
    while (end > 0) {
        std::size_t start = end;
        while (start > 0 && !text::isSynchronisingByte(static_cast<unsigned char>(line[start - 1])))
            --start;
        const std::string_view segment = line.substr(start, end - start);
        const std::size_t kept = text::endOfLastCharNotMatching(segment, isTrailingNoiseChar);
        if (kept > 0) return line.substr(0, start + kept);
        end = start == 0 ? 0 : start - 1;
    }
    return line.substr(0, 0);
}

}  // namespace

bool isTrailingNoiseChar(std::string_view character) {
    // A stray byte such as a lone lead byte is no character at all, so it is not noise.
    return (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) ||
           character == "\xA1\xA1";
}

std::string_view withoutLeadingNoise(std::string_view line) {
    // Byte by byte is safe here: a line starts on a character, and every multi-byte
    // character starts with a byte of 0x81 or above.
    std::size_t noise = 0;
    while (noise < line.size()) {
        const auto byte = static_cast<unsigned char>(line[noise]);
        if (byte < 0x01 || byte > 0x7F) break;
        ++noise;
    }
    return line.substr(noise);
}

std::string_view withoutTrailingNoise(std::string_view line) {
    // The last character goes while its last bytes tell that it is noise: one byte, or A1 A1.
    // The walk, which passes the whole run of Chinese in front of the noise, is left to the few
    // endings that the bytes cannot settle.
    for (std::size_t end = line.size(); end > 0;) {
        const std::string_view rest = line.substr(0, end);
        std::size_t knownStart = 0;
        switch (judgeLastChar(rest, knownStart)) {
            case LastChar::NotNoise:
                return rest;
            case LastChar::Unsettled:
                return withoutTrailingNoiseByWalking(rest);
            case LastChar::Noise:
                if (rest.back() != '\xA1') {
                    --end;
                    break;
                }
                // A1 A1 starts a character, and so do those right in front of it, which pair up
                // from the same run of bytes 0x81-0xFE: they go at once, each unjudged.
                do {
                    end -= 2;
                } while (end >= 2 && line[end - 1] == '\xA1' && line[end - 2] == '\xA1');
                break;
        }
    }
    return line.substr(0, 0);
}

std::string removeLeadingNoise(std::string line) {
    line.erase(0, line.size() - withoutLeadingNoise(line).size());
    return line;
}

std::string removeTrailingNoise(std::string line) {
    line.resize(withoutTrailingNoise(line).size());
    return line;
}

bool endsInHalfWidth(std::string_view text) {
    return HalfWidthEndTracker().endsInHalfWidth(text);
}

bool HalfWidthEndTracker::endsInHalfWidth(std::string_view text) {
    text = text.substr(m_start);
    if (text.empty()) return true;
    std::size_t settled = m_settled - m_start;
    const LastChar judged = judgeLastChar(text, settled);
    m_settled = m_start + settled;
    if (judged != LastChar::Unsettled) return judged == LastChar::Noise;
    // Walk the characters from the last synchronising byte, or from the settled start when
    // that lies later; a character starts at either.
    std::size_t pos = text.size();
    while (pos > settled && !text::isSynchronisingByte(static_cast<unsigned char>(text[pos - 1])))
        --pos;
    std::size_t lastStart = pos;
    while (pos < text.size()) {
        lastStart = pos;
        pos += text::charLength(text, pos);
        // charLength reads at most four bytes, so a character that has them all keeps its
        // length whatever is appended.
        if (lastStart + 4 <= text.size()) m_settled = m_start + pos;
    }
    return isTrailingNoiseChar(text.substr(lastStart));
}

}  // namespace lumetta::engine
