#include "core/engine/plainlinestages.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/punctuation.h"
#include "core/engine/quotes.h"
#include "core/engine/widthconversion.h"
#include "support/gbtext.h"

namespace lumetta::engine {
namespace {

using testsupport::gb;

// The line stages one after the other, as the pipeline runs them for `options`.
std::string stagesOneAfterTheOther(std::string line, const TypesetOptions& options,
                                   QuoteState& quotes) {
    if (options.fullToHalfWidth) line = convertToHalfWidth(line);
    if (options.halfToFullWidth) line = convertToFullWidth(line);
    if (options.fixPunctuation) line = repairPunctuation(line);
    if (options.fixQuotes) line = repairQuotes(line, quotes, options.cornerQuotes);
    return line;
}

TypesetOptions everyLineStage() {
    TypesetOptions options;
    options.fullToHalfWidth = options.halfToFullWidth = true;
    options.fixPunctuation = options.fixQuotes = true;
    return options;
}

TEST(PlainLineStages, SettlesEachCharacterAsTheStagesDo) {
    struct Case {
        std::string line, expected;
    } cases[] = {
        {gb("中."), gb("中。")},    // the dot widens to ． and converts back
        {gb(".中"), gb(".中")},     // nothing in front: the dot stays
        {gb("中 ."), gb("中　.")},  // after a space it stays too
        {gb("\"中\"\"文\""), gb("“中”“文”")},
        {gb("A'中'"), gb("Ａ‘中'")},     // nothing after the last quote: it stays ASCII
        {gb("中' "), gb("中‘　")},       // opens after full-width text
        {gb("中''中"), gb("中‘’中")},    // closes before full-width text
        {gb(" ' '中"), gb("　'　‘中")},  // half-width text on both sides of the first
        {gb("中..."), gb("中…")},        // three dots make an ellipsis
        {gb("中...."), gb("中…")},       // one left over after it goes
        {gb("中....."), gb("中……")},     // two become one more
        {gb("中.."), gb("中")},          // two alone go
        {gb("……….中"), gb("……中")},      // runs of ellipses are cut to two
        {gb("……中，，"), ""},            // two commas in a row: left to the stages
        {"\xD6\xD0\x81", ""},            // a stray lead byte
        {"\x81\x30\x81\x30", ""},        // a four-byte character
    };
    const TypesetOptions options = everyLineStage();
    for (const Case& c : cases) {
        QuoteState quotes;
        std::string out;
        const bool settled = applyPlainLineStages(c.line, options, quotes, out);
        EXPECT_EQ(settled, !c.expected.empty()) << c.line;
        if (settled) {
            EXPECT_EQ(out, c.expected) << c.line;
        }
    }
}

// Random lines over what the stages act on, under every choice of options that the walk
// serves and from every quote state: where the walk settles a line, it must give the bytes
// and the quote state of the stages one after the other, and where it leaves one to them it
// must leave the state as it was.
TEST(PlainLineStages, EqualsTheStagesOnRandomLines) {
    // 中 　 。 ． … ， “ ” ＂ ‘ ’ ＇ Ａ （, a character whose trail byte is "f", a stray lead
    // byte, a four-byte character, three dots and ……
    const std::vector<std::string_view> pieces = {"\xD6\xD0",
                                                  "\xD6\xD0",
                                                  "\xD6\xD0",
                                                  "\xA1\xA1",
                                                  " ",
                                                  "\t",
                                                  "\x7F",
                                                  "a",
                                                  ".",
                                                  "\xA1\xA3",
                                                  "\xA3\xAE",
                                                  "\xA1\xAD",
                                                  "\xA3\xAC",
                                                  ",",
                                                  "\xA1\xB0",
                                                  "\xA1\xB1",
                                                  "\xA3\xA2",
                                                  "\"",
                                                  "\xA1\xAE",
                                                  "\xA1\xAF",
                                                  "\xA3\xA7",
                                                  "'",
                                                  "\xA3\xC1",
                                                  "(",
                                                  "\xD5\x66",
                                                  "\x81",
                                                  "\x81\x30\x81\x30",
                                                  "...",
                                                  "\xA1\xAD\xA1\xAD"};
    const std::string_view doubles[] = {"", "\xA1\xB0", "\xA1\xB1"};
    const std::string_view singles[] = {"", "\xA1\xAE", "\xA1\xAF"};
    for (unsigned choice = 0; choice < 8; ++choice) {
        TypesetOptions options;
        options.halfToFullWidth = true;
        options.fullToHalfWidth = (choice & 1) != 0;
        options.fixPunctuation = (choice & 2) != 0;
        options.fixQuotes = (choice & 4) != 0;
        if (!plainLineStagesServe(options)) continue;
        std::size_t settledLines = 0;
        constexpr std::size_t kLines = 20000;
        for (unsigned seed = 0; seed < kLines; ++seed) {
            std::mt19937 random(seed);
            std::string line;
            for (std::size_t length = random() % 16; length > 0; --length)
                line += pieces[random() % pieces.size()];
            const QuoteState before{std::string(doubles[random() % 3]),
                                    std::string(singles[random() % 3])};
            QuoteState expectedQuotes = before;
            const std::string expected = stagesOneAfterTheOther(line, options, expectedQuotes);
            QuoteState quotes = before;
            std::string out;
            if (applyPlainLineStages(line, options, quotes, out)) {
                ++settledLines;
                ASSERT_EQ(out, expected) << "options " << choice << ", seed " << seed;
                if (options.fixQuotes) {
                    ASSERT_EQ(quotes.nextDouble, expectedQuotes.nextDouble) << "seed " << seed;
                    ASSERT_EQ(quotes.nextSingle, expectedQuotes.nextSingle) << "seed " << seed;
                }
            } else {
                ASSERT_EQ(quotes.nextDouble, before.nextDouble) << "seed " << seed;
                ASSERT_EQ(quotes.nextSingle, before.nextSingle) << "seed " << seed;
            }
        }
        // The walk must settle enough of the lines for the comparison to mean something.
        EXPECT_GT(settledLines, kLines / 4) << "options " << choice;
    }
}

TEST(PlainLineStages, ServesTheWideningWithPunctuationOrQuotesWithoutCornerQuotes) {
    TypesetOptions options = everyLineStage();
    EXPECT_TRUE(plainLineStagesServe(options));
    options.cornerQuotes = true;
    EXPECT_FALSE(plainLineStagesServe(options));
    options = everyLineStage();
    options.halfToFullWidth = false;
    EXPECT_FALSE(plainLineStagesServe(options));
    options = everyLineStage();
    options.fixPunctuation = options.fixQuotes = false;
    EXPECT_FALSE(plainLineStagesServe(options));
}

}  // namespace
}  // namespace lumetta::engine
