/*
 * Takes out every maximal run of characters that `keyCharacters` does not hold, leaving one line
 * feed per run, and later splices the runs back into the converted text. takeOutRuns returns views
 * into `utf8`, so that text must outlive the call to putBackRuns. The round trip relies on the
 * converter keeping each line feed and their count.
 */
#include "core/engine/inertruns.h"

#include "core/text/utf8check.h"

namespace lumetta::engine {

// One bit per Basic Multilingual Plane code point: 0x10000 / 64 = 1024 words. Characters above
// 0xFFFF set no bit, since holds counts them as held anyway.
CharacterSet::CharacterSet(std::span<const char32_t> characters) : m_bits(0x10000 / 64) {
    for (const char32_t character : characters)
        if (character <= 0xFFFF) m_bits[character >> 6] |= std::uint64_t{1} << (character & 63);
}

CharacterSet CharacterSet::allBut(std::span<const char32_t> characters) {
    CharacterSet set(characters);
    // Flipping every word flips each BMP bit; characters beyond the plane stay held because holds
    // never reads bits for them.
    for (std::uint64_t& bits : set.m_bits) bits = ~bits;
    return set;
}

TextWithoutRuns takeOutRuns(std::string_view utf8, const CharacterSet& keyCharacters) {
    TextWithoutRuns result;
    result.text.reserve(utf8.size());
    // npos means the walk is not inside a run.
    std::size_t runStart = std::string_view::npos;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const text::Utf8Character character = text::firstUtf8Character(utf8.substr(pos));
        if (!keyCharacters.holds(character.codePoint)) {
            if (runStart == std::string_view::npos) runStart = pos;
        } else {
            // A key character closes any open run: for "ab中" the text becomes "\n中" and the runs
            // are {"ab"}.
            if (runStart != std::string_view::npos) {
                result.runs.push_back(utf8.substr(runStart, pos - runStart));
                result.text += '\n';
                runStart = std::string_view::npos;
            }
            result.text.append(utf8.substr(pos, character.length));
        }
        pos += character.length;
    }
    // A run reaching the end of the text is closed here.
    if (runStart != std::string_view::npos) {
        result.runs.push_back(utf8.substr(runStart));
        result.text += '\n';
    }
    return result;
}

std::optional<std::string> putBackRuns(std::string_view converted,
                                       const std::vector<std::string_view>& runs) {
    std::string result;
    std::size_t runBytes = 0;
    for (const std::string_view run : runs) runBytes += run.size();
    result.reserve(converted.size() + runBytes);
    for (const std::string_view run : runs) {
        // Each run takes the place of the next line feed: for "\n中" and runs {"ab"} the result is
        // "ab", and then "中" is appended after the loop.
        const std::size_t lineFeed = converted.find('\n');
        if (lineFeed == std::string_view::npos) return std::nullopt;
        result.append(converted.substr(0, lineFeed));
        result.append(run);
        converted.remove_prefix(lineFeed + 1);
    }
    // A line feed left over means the converted text holds more line feeds than there are runs.
    if (converted.find('\n') != std::string_view::npos) return std::nullopt;
    result.append(converted);
    return result;
}

}  // namespace lumetta::engine
