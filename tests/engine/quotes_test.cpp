#include "engine/quotes.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::engine {
namespace {

const std::string kOpeningDouble = "\xA1\xB0";  // “
const std::string kClosingDouble = "\xA1\xB1";  // ”
const std::string kOpeningSingle = "\xA1\xAE";  // ‘
const std::string kClosingSingle = "\xA1\xAF";  // ’

struct LineCase {
    std::string line, expected;
};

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
