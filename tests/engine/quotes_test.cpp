#include "core/engine/quotes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/noise.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"
#include "support/characters.h"
#include "support/gbtext.h"

namespace lumetta::engine {
namespace {

const std::string kOpeningDouble = "\xA1\xB0";  // “
const std::string kClosingDouble = "\xA1\xB1";  // ”
const std::string kOpeningSingle = "\xA1\xAE";  // ‘
const std::string kClosingSingle = "\xA1\xAF";  // ’

struct LineCase {
    std::string line, expected;
};

// Each quote form between Chinese characters, on a fresh pairing: a double form becomes the
// opening double quote, a single form the opening single quote (it follows Chinese text), and
// every other character leaves the line and the pairing alone.
TEST(RepairQuotes, TakesExactlyItsQuoteFormsForQuotes) {
    using testsupport::gb;
    const std::string zhong = gb("中");
    const std::string wen = gb("文");
    std::map<std::string, std::string> forms = {
        {"\"", kOpeningDouble},     {gb("“"), kOpeningDouble},  {gb("”"), kOpeningDouble},
        {gb("＂"), kOpeningDouble}, {"'", kOpeningSingle},      {gb("‘"), kOpeningSingle},
        {gb("’"), kOpeningSingle},  {gb("＇"), kOpeningSingle},
    };
    // The corner quotes are quote forms only where the text is set with them.
    std::map<std::string, std::string> withCornerForms = forms;
    withCornerForms.insert({{gb("「"), kOpeningDouble},
                            {gb("」"), kOpeningDouble},
                            {gb("『"), kOpeningSingle},
                            {gb("』"), kOpeningSingle}});
    ASSERT_EQ(withCornerForms.size(), 12u);

    std::vector<std::string> characters = testsupport::symbolRowCharacters();
    for (char ascii = '!'; ascii <= '~'; ++ascii) characters.emplace_back(1, ascii);
    for (const bool cornerForms : {false, true}) {
        const std::map<std::string, std::string>& quotes = cornerForms ? withCornerForms : forms;
        std::size_t taken = 0;  // characters handed out as a quote, which moves the pairing
        for (const std::string& character : characters) {
            QuoteState state;
            const std::string repaired = repairQuotes(zhong + character + wen, state, cornerForms);
            taken += state.nextDouble != kOpeningDouble || state.nextSingle != kOpeningSingle;
            const auto quote = quotes.find(character);
            if (quote == quotes.end()) {
                EXPECT_EQ(repaired, zhong + character + wen) << character << " " << cornerForms;
                EXPECT_EQ(state.nextDouble, kOpeningDouble) << character << " " << cornerForms;
                EXPECT_EQ(state.nextSingle, kOpeningSingle) << character << " " << cornerForms;
                continue;
            }
            EXPECT_EQ(repaired, zhong + quote->second + wen) << character << " " << cornerForms;
            const bool isDouble = quote->second == kOpeningDouble;
            EXPECT_EQ(state.nextDouble, isDouble ? kClosingDouble : kOpeningDouble) << character;
            EXPECT_EQ(state.nextSingle, isDouble ? kOpeningSingle : kClosingSingle) << character;
        }
        EXPECT_EQ(taken, quotes.size()) << cornerForms;
    }
}

TEST(RepairQuotes, DoubleQuotesAlternateAcrossLines) {
    // One state for all lines, as within one run.
    const LineCase lines[] = {
        {"\xD6\xD0\"\xCE\xC4", "\xD6\xD0\xA1\xB0\xCE\xC4"},        // 中"文 -> 中“文
        {"\xCE\xC4\"\xD6\xD0", "\xCE\xC4\xA1\xB1\xD6\xD0"},        // 文"中 -> 文”中
        {"say \"hi\" now", "say \xA1\xB0hi\xA1\xB1 now"},          // English words too
        {"\xA3\xA2\xD6\xD0\xA3\xA2", "\xA1\xB0\xD6\xD0\xA1\xB1"},  // ＂中＂ -> “中”
        {"\xA1\xB1\xD6\xD0\xA1\xB0", "\xA1\xB0\xD6\xD0\xA1\xB1"},  // ”中“ handed out afresh
        {"\"", "\xA1\xB0"},
    };
    QuoteState state;
    for (const LineCase& c : lines) EXPECT_EQ(repairQuotes(c.line, state), c.expected) << c.line;
    EXPECT_EQ(state.nextDouble, kClosingDouble);  // an odd count leaves a quote open
}

TEST(RepairQuotes, SingleQuotesByContext) {
    struct Case {
        std::string line, expected, nextSingle;
    } cases[] = {
        {"don't", "don't", kOpeningSingle},                                 // apostrophe
        {"\xD6\xD0'\xCE\xC4", "\xD6\xD0\xA1\xAE\xCE\xC4", kClosingSingle},  // 中'文 opens
        {"'\xD6\xD0", "\xA1\xAE\xD6\xD0", kClosingSingle},                  // '中 at the start
        {"'a", "'a", kOpeningSingle},                                       // 'a at the start
        {"a'\xD6\xD0", "a\xA1\xAE\xD6\xD0", kClosingSingle},                // a'中 opens
        // 中'文'好 and 中'文'。: closes before Chinese text and before 。
        {"\xD6\xD0'\xCE\xC4'\xBA\xC3", "\xD6\xD0\xA1\xAE\xCE\xC4\xA1\xAF\xBA\xC3", kOpeningSingle},
        {"\xD6\xD0'\xCE\xC4'\xA1\xA3", "\xD6\xD0\xA1\xAE\xCE\xC4\xA1\xAF\xA1\xA3", kOpeningSingle},
        // A full-width space after the quote is half-width text: no closing.
        {"\xD6\xD0'\xCE\xC4'\xA1\xA1", "\xD6\xD0\xA1\xAE\xCE\xC4'\xA1\xA1", kClosingSingle},
        // ＇ and the curly forms are handed out afresh.
        {"\xA3\xA7\xD6\xD0", "\xA1\xAE\xD6\xD0", kClosingSingle},  // ＇中 -> ‘中
        {"\xA1\xAF\xD6\xD0", "\xA1\xAE\xD6\xD0", kClosingSingle},  // ’中 -> ‘中
        // A curly double quote before and after counts as full-width text: “‘中’”.
        {"\"'\xD6\xD0'\"", "\xA1\xB0\xA1\xAE\xD6\xD0\xA1\xAF\xA1\xB1", kOpeningSingle},
        // An apostrophe inside the quoted words does not close the quote.
        {"\xD6\xD0'it's'\xCE\xC4", "\xD6\xD0\xA1\xAEit's\xA1\xAF\xCE\xC4", kOpeningSingle},
        // The two bytes after the quote cut 中 in half; the cut character is left out, so
        // the text through them ends in "a".
        {"'a\xD6\xD0", "'a\xD6\xD0", kOpeningSingle},
        // A four-byte character right after the quote is judged whole.
        {"'\x81\x30\x81\x30", "\xA1\xAE\x81\x30\x81\x30", kClosingSingle},
        // The trail byte 0x66 of 說 (D5 66) is no letter f, before or after the quote.
        {"\xD5\x66'x", "\xD5\x66\xA1\xAEx", kClosingSingle},
        {"'\xD5\x66", "\xA1\xAE\xD5\x66", kClosingSingle},
        // A stray byte is no half-width text.
        {"'\x80", "\xA1\xAE\x80", kClosingSingle},
    };
    for (const Case& c : cases) {
        QuoteState state;
        EXPECT_EQ(repairQuotes(c.line, state), c.expected) << c.line;
        EXPECT_EQ(state.nextSingle, c.nextSingle) << c.line;
    }
}

TEST(RepairQuotes, QuoteAtLineEndStaysAndTheNextOneMayClose) {
    const LineCase lines[] = {
        {"\xD6\xD0'\xCE\xC4'", "\xD6\xD0\xA1\xAE\xCE\xC4'"},  // 中'文' -> 中‘文'
        {"a'b", "a'b"},                                       // no closing before a letter
        {"\xBA\xC3'\xB0\xC9", "\xBA\xC3\xA1\xAF\xB0\xC9"},    // 好'吧 -> 好’吧
        {"\xBA\xC3'\xB0\xC9", "\xBA\xC3\xA1\xAE\xB0\xC9"},    // 好'吧 -> 好‘吧
    };
    QuoteState state;
    for (const LineCase& c : lines) EXPECT_EQ(repairQuotes(c.line, state), c.expected) << c.line;
}

TEST(RepairQuotes, LineWithoutQuotesKeepsTheState) {
    QuoteState state{kClosingDouble, kClosingSingle};
    EXPECT_EQ(repairQuotes("\xD6\xD0\xCE\xC4", state), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(state.nextDouble, kClosingDouble);
    EXPECT_EQ(state.nextSingle, kClosingSingle);

    QuoteState fresh;
    EXPECT_EQ(repairQuotes("", fresh), "");
    EXPECT_EQ(fresh.nextDouble, kOpeningDouble);
    EXPECT_EQ(fresh.nextSingle, kOpeningSingle);
}

TEST(RepairQuotes, MatchesWholeCharactersOnly) {
    const std::string lines[] = {
        "\xB0\xA1\xB1\xB1",  // 啊北 holds the bytes of ” (A1 B1) across its characters
        "\xB0\xA1\xAE\x50",  // 啊甈 holds the bytes of ‘ (A1 AE)
        "\xB0\xA3\xA7\xA1",  // 埃А holds the bytes of ＇ (A3 A7)
    };
    for (const std::string& line : lines) {
        QuoteState state;
        EXPECT_EQ(repairQuotes(line, state), line);
        EXPECT_EQ(state.nextDouble, kOpeningDouble);
        EXPECT_EQ(state.nextSingle, kOpeningSingle);
    }
}

// A text set with corner quotes has them repaired on a later run; other texts keep theirs.
TEST(RepairQuotes, CornerQuotesAreQuotesWhenTheTextUsesThem) {
    // 「中「『文『中
    const std::string line = "\xA1\xB8\xD6\xD0\xA1\xB8\xA1\xBA\xCE\xC4\xA1\xBA\xD6\xD0";
    QuoteState corner;
    EXPECT_EQ(repairQuotes(line, corner, true),
              "\xA1\xB0\xD6\xD0\xA1\xB1\xA1\xAE\xCE\xC4\xA1\xAF\xD6\xD0");  // “中”‘文’中
    QuoteState curly;
    EXPECT_EQ(repairQuotes(line, curly), line);
    EXPECT_EQ(curly.nextDouble, kOpeningDouble);
}

TEST(RepairQuotes, SingleQuotesSeeTheDoubleQuotesHandedOut) {
    struct Case {
        std::string line, expected;
    } cases[] = {
        // The double quote after the single one is “ by then, which is no half-width text.
        {"a'\"", "a\xA1\xAE\xA1\xB0"},  // a'" -> a‘“
        // 81 takes the first byte of “ as its trail byte, and B0 61 make one character: the
        // single quote follows no letter.
        {"\x81\"a'",
         "\x81\xA1\xB0"
         "a\xA1\xAE"},
        // ‘ is an ASCII quote by then, so the first quote is followed by half-width text.
        {"a'\xA1\xAE", "a''"},
    };
    for (const Case& c : cases) {
        QuoteState state;
        EXPECT_EQ(repairQuotes(c.line, state), c.expected) << c.line;
    }
}

// endsInHalfWidth the long way: the text is decoded from its start.
bool endsInHalfWidthByDecoding(std::string_view text) {
    return text.empty() || isTrailingNoiseChar(text.substr(text::lastCharStart(text)));
}

// The line through the second byte after the quote at `quote`, a character cut there left out,
// but the character right after the quote kept whole.
std::string_view throughTwoBytesAfter(std::string_view line, std::size_t quote) {
    if (quote + 1 >= line.size()) return line.substr(0, quote + 1);
    const std::size_t nextEnd = quote + 1 + text::charLength(line, quote + 1);
    if (nextEnd >= std::min(quote + 3, line.size())) return line.substr(0, nextEnd);
    const std::size_t afterEnd = nextEnd + text::charLength(line, nextEnd);
    return line.substr(0, afterEnd <= quote + 3 ? afterEnd : nextEnd);
}

// The stage as its steps read, one after the other over the whole line, every search matching
// whole characters of the line as it stands then: slow, but plainly right.
std::string repairQuotesStepByStep(std::string line, QuoteState& state, bool cornerForms) {
    const std::pair<std::string_view, std::string_view> forms[] = {
        {"\xA1\xB0", "\""}, {"\xA1\xB1", "\""}, {"\xA3\xA2", "\""},
        {"\xA1\xAE", "'"},  {"\xA1\xAF", "'"},  {"\xA3\xA7", "'"},
    };
    for (const auto& [form, ascii] : forms) line = text::replaceAll(line, form, ascii);
    const std::pair<std::string_view, std::string_view> cornerQuotes[] = {
        {"\xA1\xB8", "\""}, {"\xA1\xB9", "\""}, {"\xA1\xBA", "'"}, {"\xA1\xBB", "'"}};
    if (cornerForms)
        for (const auto& [form, ascii] : cornerQuotes) line = text::replaceAll(line, form, ascii);
    if (state.nextDouble.empty()) state.nextDouble = kOpeningDouble;
    if (state.nextSingle.empty()) state.nextSingle = kOpeningSingle;
    for (std::size_t at; (at = line.find('"')) != std::string::npos;) {
        line.replace(at, 1, state.nextDouble);
        state.nextDouble = state.nextDouble == kOpeningDouble ? kClosingDouble : kOpeningDouble;
    }
    const std::string apostrophe = "$#\xB5\xA5\xD2\xFD\xBA\xC5#$";  // $#单引号#$
    for (std::size_t at; (at = line.find('\'')) != std::string::npos;) {
        const bool before = endsInHalfWidthByDecoding(std::string_view(line).substr(0, at));
        const bool through = endsInHalfWidthByDecoding(throughTwoBytesAfter(line, at));
        std::string handedOut = apostrophe;
        if (state.nextSingle == kOpeningSingle && (!before || !through)) {
            handedOut = state.nextSingle;
            state.nextSingle = kClosingSingle;
        } else if (state.nextSingle == kClosingSingle && !through) {
            handedOut = state.nextSingle;
            state.nextSingle = kOpeningSingle;
        }
        line.replace(at, 1, handedOut);
    }
    return text::replaceAll(line, apostrophe, "'");
}

TEST(RepairQuotes, AgreesWithTheStepsOneAfterTheOther) {
    // Random runs of three lines over the quotes, the characters around them, a stray lead byte
    // and DEL, the pairing carried from line to line; every other seed with the corner quotes
    // counted as quotes.
    const std::string_view pieces[] = {
        ".",        "\xA1\xAD", "\xA1\xA3", ",",        "\xA3\xAC", "(",        ")",
        "<",        ">",        "?",        "!",        ":",        ";",        "'",
        "\"",       "\xA1\xB0", "\xA1\xB1", "\xA1\xAE", "\xA1\xAF", "\xA3\xA2", "\xA3\xA7",
        "a",        " ",        "\xD6\xD0", "\xA1\xA1", "\x81",     "\x7F",     "0",
        "\xA1\xB8", "\xA1\xB9", "\xA1\xBA", "\xA1\xBB",
    };  // … 。 ， “ ” ‘ ’ ＂ ＇ 中 　 「 」 『 』
    for (unsigned seed = 0; seed < 10000; ++seed) {
        std::mt19937 random(seed);
        QuoteState state;
        QuoteState expectedState;
        for (int lineNumber = 0; lineNumber < 3; ++lineNumber) {
            std::string line;
            for (std::size_t length = random() % 20; length > 0; --length)
                line += pieces[random() % std::size(pieces)];
            const bool cornerForms = seed % 2 == 1;
            ASSERT_EQ(repairQuotes(line, state, cornerForms),
                      repairQuotesStepByStep(line, expectedState, cornerForms))
                << "seed " << seed << ", line " << lineNumber;
            ASSERT_EQ(state.nextDouble, expectedState.nextDouble) << "seed " << seed;
            ASSERT_EQ(state.nextSingle, expectedState.nextSingle) << "seed " << seed;
        }
    }
}

// How many “ and ” characters a text of whole characters holds.
std::size_t curlyDoubleQuotesIn(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos)) {
        const std::string_view character = text.substr(pos, text::charLength(text, pos));
        count += character == kOpeningDouble || character == kClosingDouble ? 1 : 0;
    }
    return count;
}

TEST(CountDoubleQuotes, IsHowManyRepairingTheLinesHandsOut) {
    // Random texts of whole characters over the quotes and characters with the bytes of a
    // quote form inside them, in lines; `kept` drops the ASCII quotes at even byte indexes, which
    // repairing a text with 'x' in their place shows.
    const std::string_view pieces[] = {
        "\"",       "'",        "\xA1\xB0", "\xA1\xB1", "\xA1\xAE", "\xA1\xAF", "\xA3\xA2",
        "\xA3\xA7", "\xA1\xB8", "\xA1\xB9", "\xA1\xBA", "\xD6\xD0", "\xB0\xA1", "\xA1\xA1",
        "\xB1\xA1", "\xA3\xA1", "a",        " ",        "\r\n",
    };  // “ ” ‘ ’ ＂ ＇ 「 」 『 中 啊 　 薄 ！: the last four hold A1 B0, B0 A1, A1 B1 and A3 A1
    const auto evenKept = [](std::size_t at) { return at % 2 == 0; };
    for (unsigned seed = 0; seed < 5000; ++seed) {
        std::mt19937 random(seed);
        std::string text;
        for (std::size_t length = random() % 40; length > 0; --length)
            text += pieces[random() % std::size(pieces)];
        std::string keptText = text;
        for (std::size_t at = 0; at < keptText.size(); ++at)
            if (keptText[at] == '"' && !evenKept(at)) keptText[at] = 'x';
        const bool cornerForms = seed % 2 == 1;
        std::size_t expected = 0;
        QuoteState state;
        text::LineSplitter lines(keptText);
        for (std::string_view line; lines.next(line);)
            expected += curlyDoubleQuotesIn(repairQuotes(std::string(line), state, cornerForms));
        EXPECT_EQ(countDoubleQuotes(text, cornerForms, evenKept), expected)
            << "seed " << seed << " " << testing::PrintToString(text);
    }
}

TEST(RepairQuotes, LongLineInOnePass) {
    // 说'好'吧"是" repeated over about 2 MB in one line.
    constexpr int kUnits = 200'000;
    std::string line;
    std::string expected;
    for (int i = 0; i < kUnits; ++i) {
        line += "\xCB\xB5'\xBA\xC3'\xB0\xC9\"\xCA\xC7\"";
        expected += "\xCB\xB5\xA1\xAE\xBA\xC3\xA1\xAF\xB0\xC9\xA1\xB0\xCA\xC7\xA1\xB1";
    }
    QuoteState state;
    const std::string repaired = repairQuotes(line, state);
    EXPECT_EQ(repaired.size(), expected.size());
    EXPECT_TRUE(repaired == expected);
    EXPECT_EQ(state.nextDouble, kOpeningDouble);
    EXPECT_EQ(state.nextSingle, kOpeningSingle);
}

}  // namespace
}  // namespace lumetta::engine
