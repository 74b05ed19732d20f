#include "core/engine/cornerquotes.h"

#include <cstring>
#include <string_view>

#include "core/engine/latinletters.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

// The curly quotes and their corner forms share the lead byte A1: “ A1 B0 -> 「 A1 B8,
// ” A1 B1 -> 」 A1 B9, ‘ A1 AE -> 『 A1 BA, ’ A1 AF -> 』 A1 BB. Only the trail byte changes.
constexpr unsigned char kLead = 0xA1;
constexpr unsigned char kClosingSingleCorner = 0xBB;

// The trail byte of the corner form, or 0 when `curlyTrail` is no curly quote's.
unsigned char cornerTrail(unsigned char curlyTrail) {
    switch (curlyTrail) {
        case 0xB0:
            return 0xB8;
        case 0xB1:
            return 0xB9;
        case 0xAE:
            return 0xBA;
        case 0xAF:
            return kClosingSingleCorner;
        default:
            return 0;
    }
}

// Byte index of the first curly quote's bytes at or after `from` (which may lie across two
// characters), or npos.
std::size_t findCurlyQuoteBytes(std::string_view line, std::size_t from) {
    while (from + 1 < line.size()) {
        const void* lead = std::memchr(line.data() + from, kLead, line.size() - 1 - from);
        if (!lead) break;
        const std::size_t at = static_cast<const char*>(lead) - line.data();
        if (cornerTrail(static_cast<unsigned char>(line[at + 1])) != 0) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// Walks the characters of a line forward once, for the characters in front of quotes asked in
// ascending order; only an apostrophe's neighbours are ever asked for, so most lines are
// never walked.
class CharacterWalk {
public:
    explicit CharacterWalk(std::string_view line) : m_line(line) {}

    // The character that ends where the character at `start` begins.
    std::string_view characterBefore(std::size_t start) {
        std::size_t previous = m_start;
        for (std::size_t pos = m_start; pos < start; pos += text::charLength(m_line, pos))
            previous = pos;
        m_start = start;
        return m_line.substr(previous, start - previous);
    }

private:
    std::string_view m_line;
    std::size_t m_start = 0;  // a character start at or before every one asked for
};

}  // namespace

std::string useCornerQuotes(std::string line) {
    // The A1 of a curly quote is a possible trail byte and the byte after it no digit: whether
    // a character starts there is told by pairing, as quote repair tells it.
    std::size_t knownStart = 0;
    CharacterWalk walk(line);
    for (std::size_t at = findCurlyQuoteBytes(line, 0); at != std::string::npos;) {
        if (!text::startsCharacterByPairs(line, at, knownStart)) {
            at = findCurlyQuoteBytes(line, at + 1);
            continue;
        }
        const unsigned char corner = cornerTrail(static_cast<unsigned char>(line[at + 1]));
        const std::size_t next = at + 2;
        const bool apostrophe =
            corner == kClosingSingleCorner && next < line.size() &&
            isLatinLetter(std::string_view(line).substr(next, text::charLength(line, next))) &&
            isLatinLetter(walk.characterBefore(at));
        if (!apostrophe) line[at + 1] = static_cast<char>(corner);
        at = findCurlyQuoteBytes(line, next);
    }
    return line;
}

}  // namespace lumetta::engine
