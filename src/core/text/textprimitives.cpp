#include "core/text/textprimitives.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "core/text/bytelanes.h"
#include "core/text/gb18030.h"

namespace lumetta::text {

namespace {

// How a match of a pattern is known to start a character.
enum class Alignment {
    Always,   // the pattern starts with a byte that lies inside no character
    ByPairs,  // a trail-capable byte not followed by a digit: startsCharacterByPairs applies
    ByWalk,   // anything else: the characters are walked
};

Alignment alignmentOf(std::string_view pattern) {
    const auto first = static_cast<unsigned char>(pattern.front());
    if (isSynchronisingByte(first)) return Alignment::Always;
    const bool mayBeTrail = (first >= 0x40 && first <= 0x7E) || (first >= 0x80 && first <= 0xFE);
    const bool digitFollows = pattern.size() < 2 || (pattern[1] >= '0' && pattern[1] <= '9');
    return mayBeTrail && !digitFollows ? Alignment::ByPairs : Alignment::ByWalk;
}

// Yields the character-aligned matches of a pattern in ascending order, each in time
// proportional to the distance walked since the previous one.
class MatchScanner {
public:
    MatchScanner(std::string_view text, std::string_view pattern)
        : m_text(text), m_pattern(pattern), m_alignment(alignmentOf(pattern)), m_checker(text) {}

    std::size_t next(std::size_t from) {
        for (std::size_t at = m_text.find(m_pattern, from); at != std::string_view::npos;
             at = m_text.find(m_pattern, at + 1)) {
            if (isAligned(at)) return at;
        }
        return std::string_view::npos;
    }

private:
    bool isAligned(std::size_t at) {
        switch (m_alignment) {
            case Alignment::Always:
                return true;
            case Alignment::ByPairs:
                // Pairing only looks back over the bytes 0x81-0xFE, far fewer steps than
                // walking the characters.
                return startsCharacterByPairs(m_text, at, m_knownStart);
            case Alignment::ByWalk:
                return m_checker.isCharStart(at);
        }
        return false;
    }

    std::string_view m_text;
    std::string_view m_pattern;
    Alignment m_alignment;
    std::size_t m_knownStart = 0;  // for pairing: a character start before the matches to come
    CharStartChecker m_checker;
};

// replaceAll into `out` from the first match on, which the scanner has found at `first`.
void replaceFrom(std::string_view text, std::string_view pattern, std::string_view replacement,
                 MatchScanner& scanner, std::size_t first, std::string& out) {
    // A longer replacement grows the text: some room to spare (a CR for every LF of prose
    // fits) spares copying the whole text once more when it outgrows its room.
    out.reserve(text.size() + (replacement.size() > pattern.size() ? text.size() / 16 : 0));
    std::size_t copied = 0;
    for (std::size_t at = first; at != std::string_view::npos; at = scanner.next(copied)) {
        out.append(text.substr(copied, at - copied));
        out.append(replacement);
        copied = at + pattern.size();
    }
    out.append(text.substr(copied));
}

char asciiLower(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Whether `pattern` (lower case) is at byte index `at`, letters in either case. The text
// bytes compared are ASCII once the first one starts a character, so a double-byte
// character's letter-coded trail byte never takes part in a match.
bool matchesAt(std::string_view text, std::size_t at, std::string_view pattern) {
    if (text.size() - at < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (asciiLower(text[at + i]) != pattern[i]) return false;
    return true;
}

}  // namespace

bool startsCharacterByPairs(std::string_view text, std::size_t pos, std::size_t& knownStart) {
    // A byte in front of the run may be a digit, but not the second byte of a four-byte
    // character: that would be followed by a lead byte and a digit, and neither the run nor `pos`
    // nor the byte after `pos` can be those.
    const auto isPaired = [&](std::size_t at) {
        return static_cast<unsigned char>(static_cast<unsigned char>(text[at]) - 0x81) < 0x7E;
    };
    std::size_t runStart = pos;
    // Blocks of kLanes bytes first: in Chinese text the run goes back a long way.
    while (runStart >= knownStart + kLanes) {
        unsigned char ends[kLanes];
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            ends[lane] = !isPaired(runStart - kLanes + lane);
        if (anyLaneSet(ends)) break;
        runStart -= kLanes;
    }
    while (runStart > knownStart && isPaired(runStart - 1)) --runStart;
    const bool starts = (pos - runStart) % 2 == 0;
    knownStart = starts ? pos : pos + 1;
    return starts;
}

std::size_t findIndex(std::string_view text, std::string_view pattern, std::size_t from) {
    if (pattern.empty() || from > text.size()) return std::string_view::npos;
    return MatchScanner(text, pattern).next(from);
}

long long find(std::string_view text, std::string_view pattern, long long from) {
    if (from < 1) from = 1;
    const std::size_t at = findIndex(text, pattern, static_cast<std::size_t>(from - 1));
    return at == std::string_view::npos ? -1 : static_cast<long long>(at) + 1;
}

long long findLast(std::string_view text, std::string_view pattern) {
    if (pattern.empty()) return -1;
    MatchScanner scanner(text, pattern);
    long long last = -1;
    for (std::size_t at = scanner.next(0); at != std::string_view::npos; at = scanner.next(at + 1))
        last = static_cast<long long>(at) + 1;
    return last;
}

std::string replaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement) {
    if (pattern.empty()) return std::string(text);
    MatchScanner scanner(text, pattern);
    std::string out;
    replaceFrom(text, pattern, replacement, scanner, scanner.next(0), out);
    return out;
}

bool replaceAllIn(std::string& text, std::string_view pattern, std::string_view replacement) {
    if (pattern.empty()) return false;
    MatchScanner scanner(text, pattern);
    const std::size_t first = scanner.next(0);
    if (first == std::string::npos) return false;
    std::string out;
    replaceFrom(text, pattern, replacement, scanner, first, out);
    text = std::move(out);
    return true;
}

std::string_view left(std::string_view text, std::size_t byteCount) {
    return text.substr(0, byteCount);
}

std::string_view mid(std::string_view text, std::size_t start, std::size_t byteCount) {
    if (start < 1 || start > text.size()) return {};
    return text.substr(start - 1, byteCount);
}

std::string_view trimLeadingSpaces(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == ' ') {
            ++pos;
        } else if (text.substr(pos, 2) == kFullWidthSpace) {
            pos += 2;
        } else {
            break;
        }
    }
    return text.substr(pos);
}

std::string_view trimTrailingSpaces(std::string_view text) {
    const auto isLeadByte = [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x81 && static_cast<unsigned char>(byte) <= 0xFE;
    };
    std::size_t end = text.size();
    for (;;) {
        // The ASCII space is never part of another character.
        while (end > 0 && text[end - 1] == ' ') --end;
        if (end < 2 || text.substr(end - 2, 2) != kFullWidthSpace) break;
        // Trailing bytes A1 A1 may be the second half of one character and the first half of
        // another. The run of bytes 0x81-0xFE they end in pairs up into characters from its
        // start (see startsCharacterByPairs), so the distance from there tells.
        std::size_t runStart = end - 2;
        while (runStart > 0 && isLeadByte(text[runStart - 1])) --runStart;
        if ((end - 2 - runStart) % 2 != 0) break;
        do {
            end -= 2;
        } while (end >= runStart + 2 && text.substr(end - 2, 2) == kFullWidthSpace);
    }
    return text.substr(0, end);
}

std::string& lineScratch() {
    // The room a very long line left is given back rather than kept for the thread's life.
    constexpr std::size_t kKeptCapacity = std::size_t{1} << 20;
    thread_local std::string scratch;
    if (scratch.capacity() > kKeptCapacity) scratch = std::string();
    scratch.clear();
    return scratch;
}

std::string_view trimSpaces(std::string_view text) {
    return trimTrailingSpaces(trimLeadingSpaces(text));
}

LineSplitter::Survey LineSplitter::survey(std::string_view text) {
    if (text.empty()) return {};
    // A branch-free pass that the compiler turns into vector code: much faster than searching
    // for every CR LF on texts of short lines. The count goes in blocks short enough for a
    // 16-bit sum, whose vector lanes hold eight times the bytes of a 64-bit one.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    constexpr std::size_t kBlock = 0xFFFF;
    std::size_t breaks = 0;
    unsigned char tabAfterCr = 0;
    for (std::size_t start = 1; start < text.size(); start += kBlock) {
        const std::size_t end = std::min(text.size(), start + kBlock);
        std::uint16_t blockBreaks = 0;
        for (std::size_t pos = start; pos < end; ++pos) {
            const bool afterCr = bytes[pos - 1] == '\r';
            blockBreaks += static_cast<std::uint16_t>((bytes[pos] == '\n') & afterCr);
            tabAfterCr |= static_cast<unsigned char>((bytes[pos] == '\t') & afterCr);
        }
        breaks += blockBreaks;
    }
    return {breaks + 1, tabAfterCr != 0};
}

// The pattern's first byte lies inside no character and is no letter, so a plain byte search
// for it finds the only places where a match can start.
std::size_t findIgnoringAsciiCase(std::string_view text, std::string_view pattern,
                                  std::size_t from) {
    assert(!pattern.empty() && isSynchronisingByte(static_cast<unsigned char>(pattern[0])));
    for (std::size_t at = text.find(pattern[0], from); at != std::string_view::npos;
         at = text.find(pattern[0], at + 1)) {
        if (matchesAt(text, at, pattern)) return at;
    }
    return std::string_view::npos;
}

}  // namespace lumetta::text
