#pragma once
// Runs of characters in no key of OpenCC's dictionaries, each handed to the converter as one
// line feed and put back after it. OpenCC copies such a character and no match reaches across
// it, so the result is the same as for the whole text; but the converter looks every character
// up in its dictionaries several times, and spaces, Latin words, digits and punctuation are a
// sixth of a Chinese web page's characters and more of a technical text's. The NUL, which
// would end the C string the converter reads, goes the same way.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumetta::engine {

// A set of characters: those of the Basic Multilingual Plane by a bit each; every character
// beyond it counts as held, so that it is never taken for one in no key.
class CharacterSet {
public:
    explicit CharacterSet(std::span<const char32_t> characters);
    // Every character but `characters`.
    static CharacterSet allBut(std::span<const char32_t> characters);

    bool holds(char32_t character) const {
        return character > 0xFFFF || (m_bits[character >> 6] >> (character & 63) & 1) != 0;
    }

private:
    std::vector<std::uint64_t> m_bits;
};

struct TextWithoutRuns {
    std::string text;                    // each run made one line feed
    std::vector<std::string_view> runs;  // in order, pointing into the original text
};

// `utf8` (well-formed) with each run of characters that `keyCharacters` does not hold made
// one line feed. The set must not hold the line feed, which the runs stand for.
TextWithoutRuns takeOutRuns(std::string_view utf8, const CharacterSet& keyCharacters);

// `converted` with its line feeds made the runs again, in order; nothing when it holds another
// number of line feeds than there are runs.
std::optional<std::string> putBackRuns(std::string_view converted,
                                       const std::vector<std::string_view>& runs);

}  // namespace lumetta::engine
