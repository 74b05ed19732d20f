#pragma once
// Byte-string primitives shared by every part that edits text.
//
// Positions are 1-based byte positions, -1 means "absent", as the configuration file, the
// engine and the text tools count them. Patterns match whole characters only: a match must
// begin where a GB18030 character begins (see gb18030.h), so "”" (A1 B1) is not found inside
// "啊北" (B0 A1 B1 B1).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lumetta::text {

inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

// 1-based position of the first match of `pattern` at or after position `from`, or -1.
long long find(std::string_view text, std::string_view pattern, long long from = 1);

// 1-based position of the last match of `pattern`, or -1.
long long findLast(std::string_view text, std::string_view pattern);

// Byte index (0-based) of the first match at or after byte index `from`, or npos.
std::size_t findIndex(std::string_view text, std::string_view pattern, std::size_t from = 0);

// Byte index of the first match of `pattern` (lower case, starting with a byte such as "<"
// that lies inside no character) at or after `from`, ASCII letters in either case; or npos.
// For markup in GB18030 or UTF-8 text.
std::size_t findIgnoringAsciiCase(std::string_view text, std::string_view pattern,
                                  std::size_t from = 0);

// Replaces every match left to right, non-overlapping; a replacement is not scanned again.
// An empty replacement deletes; an empty pattern changes nothing.
std::string replaceAll(std::string_view text, std::string_view pattern,
                       std::string_view replacement);

// replaceAll on `text` itself; the text is rebuilt only when the pattern occurs in it. Returns
// whether it occurred.
bool replaceAllIn(std::string& text, std::string_view pattern, std::string_view replacement);

// Whether a character starts at byte index `pos`, told by pairing: bytes 0x81-0xFE in a row pair
// up into double-byte characters from the first of them on, and the bytes in front of such a run
// end a character. `pos` must hold a byte that can be a trail byte (0x40-0x7E or 0x80-0xFE) and
// must not be followed by a digit, so that it cannot lie inside a four-byte character.
// `knownStart` is a character start at or before `pos`; it moves on to `pos`, or past it when
// `pos` is a trail byte, so that positions asked in ascending order cost linear time in all.
bool startsCharacterByPairs(std::string_view text, std::size_t pos, std::size_t& knownStart);

// The two bytes at `at` as one number, to compare a pair of bytes at once: a test of the lead
// byte alone is guessed wrong too often where the lead byte is a common one (A1, A3).
inline std::uint16_t bytePairAt(const char* at) {
    std::uint16_t pair;
    std::memcpy(&pair, at, sizeof pair);
    return pair;
}

// Slices by byte counts; counts beyond the text are clipped. `mid` starts at 1-based `start`.
std::string_view left(std::string_view text, std::size_t byteCount);
std::string_view mid(std::string_view text, std::size_t start,
                     std::size_t byteCount = std::string_view::npos);

// A space is the ASCII space or the full-width space A1 A1.
std::string_view trimLeadingSpaces(std::string_view text);
std::string_view trimTrailingSpaces(std::string_view text);
std::string_view trimSpaces(std::string_view text);

// Room to build a new form of a line in, empty, kept for the calling thread until it calls again.
// A line stage that swaps the line it built with the one it replaces keeps both buffers in use
// from line to line, where a fresh one for each line cost an allocation and a free.
std::string& lineScratch();

// True when nothing is left after the leading spaces are removed.
inline bool isBlank(std::string_view text) {
    return trimLeadingSpaces(text).empty();
}

// The lines of a text split at every CR LF, without their CR LF. The empty text has no line
// unless `emptyTextIsALine`; a text that ends in CR LF has an empty last line.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text, bool emptyTextIsALine = false)
        : m_text(text), m_done(text.empty() && !emptyTextIsALine) {}

    // Puts the next line into `line`; false when there is none left. Inline: the main pass
    // calls it once a line.
    bool next(std::string_view& line) {
        if (m_done) return false;
        const std::size_t end = m_text.find(kCrLf, m_pos);
        if (end == std::string_view::npos) {
            line = m_text.substr(m_pos);
            m_done = true;
        } else {
            line = m_text.substr(m_pos, end - m_pos);
            m_pos = end + kCrLf.size();
        }
        return true;
    }

    // What the lines of a text are like, found in one pass.
    struct Survey {
        std::size_t lines = 0;  // as countLines counts them
        // Whether a TAB follows a CR somewhere: deleting the tabs of a CR, tabs and an LF
        // makes a line break that splitting the text first would miss.
        bool tabAfterCr = false;
    };
    static Survey survey(std::string_view text);
    static std::size_t countLines(std::string_view text) { return survey(text).lines; }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_done;
};

}  // namespace lumetta::text
