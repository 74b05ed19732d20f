// libFuzzer target for the editor's clean-up commands and the text statistics.
//
// The first byte is where the text is cut in two for the statistics (as a share of its
// length), the rest is the text (GB18030 bytes, CR LF line breaks).
//
// Properties besides the sanitizers' findings:
//   - letter case: the length stays, a second conversion changes nothing, and small letters
//     made capital and then small again are the small letters of the text;
//   - removing bracketed codes, paragraph leading spaces and blank lines never lengthens the
//     text, and a second run changes nothing;
//   - removing half-width spaces leaves no ASCII space and takes nothing else;
//   - statistics: no count underflows (every count is at most the byte length, and full-width
//     characters with ASCII characters fill no more than the bytes); Chinese and other
//     characters add up to the total; every line break counts as a full-width character; and
//     two texts joined by a CR LF count as the two texts plus that line break.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/tools/statistics.h"
#include "core/tools/textcommands.h"
#include "fuzzchecks.h"

namespace {

using fuzzchecks::require;
using fuzzchecks::requireEqual;
using namespace lumetta::tools;

void checkLetterCase(std::string_view text) {
    const std::string small = convertLetterCase(text, LetterCase::Small);
    const std::string capital = convertLetterCase(text, LetterCase::Capital);
    require(small.size() == text.size() && capital.size() == text.size(),
            "letter case keeps the length");
    requireEqual(convertLetterCase(small, LetterCase::Small), small, "small letters again");
    requireEqual(convertLetterCase(capital, LetterCase::Capital), capital, "capitals again");
    requireEqual(convertLetterCase(capital, LetterCase::Small), small,
                 "capitals made small are the small letters");
}

template <typename Command>
void checkShrinksOnce(std::string_view text, Command command, const char* name) {
    const std::string once = command(text);
    require(once.size() <= text.size(), name);
    requireEqual(command(once), once, name);
}

void checkHalfWidthSpaces(std::string_view text) {
    const std::string removed = removeHalfWidthSpaces(text);
    std::string expected(text);
    std::erase(expected, ' ');
    requireEqual(removed, expected, "removing half-width spaces takes the spaces only");
}

void checkStatistics(std::string_view text, std::size_t cut) {
    const TextStatistics s = countTextStatistics(text);
    require(s.byteLength == text.size(), "the byte length");
    require(s.chineseChars <= s.byteLength && s.nonChineseChars <= s.byteLength &&
                s.fullWidthChars <= s.byteLength && s.totalChars <= s.byteLength,
            "no count exceeds the byte length (none underflowed)");
    require(2 * s.fullWidthChars + s.nonChineseChars <= s.byteLength,
            "full-width and ASCII characters fit into the bytes");
    require(s.chineseChars + s.nonChineseChars == s.totalChars, "the total adds up");
    require(s.chineseChars + (s.lines == 0 ? 0 : s.lines - 1) <= s.fullWidthChars,
            "every line break and Chinese character is full width");
    statisticsReport(s);

    // A CR LF joins the two halves without touching a character of either: CR and LF lie
    // inside no character.
    const std::string_view first = text.substr(0, cut), second = text.substr(cut);
    const TextStatistics a = countTextStatistics(first), b = countTextStatistics(second);
    const TextStatistics joined =
        countTextStatistics(std::string(first) + "\r\n" + std::string(second));
    TextStatistics expected;
    expected.byteLength = a.byteLength + b.byteLength + 2;
    expected.chineseChars = a.chineseChars + b.chineseChars;
    expected.nonChineseChars = a.nonChineseChars + b.nonChineseChars;
    expected.fullWidthChars = a.fullWidthChars + b.fullWidthChars + 1;
    expected.totalChars = a.totalChars + b.totalChars;
    expected.lines = std::max<std::size_t>(a.lines, 1) + std::max<std::size_t>(b.lines, 1);
    require(joined == expected, "two texts joined by a line break count as their sum");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = text.size() * data[0] / 255;

    checkLetterCase(text);
    checkShrinksOnce(text, removeBracketedCodes, "removing bracketed codes once is enough");
    checkShrinksOnce(text, removeParagraphLeadingSpaces, "removing leading spaces once is enough");
    checkShrinksOnce(text, removeBlankLines, "removing blank lines once is enough");
    checkHalfWidthSpaces(text);
    checkStatistics(text, cut);
    return 0;
}
