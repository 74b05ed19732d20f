#pragma once
// Noise removal: half-width characters at the start or end of a line (GB18030, no CR LF).

#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::engine {

// The same two removals as views into `line`: noise is only ever cut from the ends.
std::string_view withoutLeadingNoise(std::string_view line);
std::string_view withoutTrailingNoise(std::string_view line);

// Drops the leading bytes 0x01-0x7F. The full-width space is not noise at the start.
std::string removeLeadingNoise(std::string line);

// Drops the trailing characters that are ASCII (NUL included) or the full-width space A1 A1.
// Stray bytes are not noise. The result is never longer than the input.
std::string removeTrailingNoise(std::string line);

// True when `text` is empty or its last character is ASCII or the full-width space, that is
// when removeTrailingNoise would shorten it.
bool endsInHalfWidth(std::string_view text);

// The test of endsInHalfWidth for one character's bytes.
bool isTrailingNoiseChar(std::string_view character);

// endsInHalfWidth for a text that only grows at its end, such as a line being rebuilt, in time
// linear in the text as a whole. The text is passed whole each time, since an appended byte can
// join the last character (a lone lead byte takes it as its trail byte).
class HalfWidthEndTracker {
public:
    // `text` must begin with the text of the previous call.
    bool endsInHalfWidth(std::string_view text);

    // Judges from byte index `pos` on only, as if the text began there; a character must start
    // at `pos`. For a text whose byte before `pos` will stand for an ASCII character.
    void restartAt(std::size_t pos) { m_start = m_settled = pos; }

private:
    std::size_t m_start = 0;    // where the judged text begins
    std::size_t m_settled = 0;  // a character start that no appended byte can move
};

}  // namespace lumetta::engine
