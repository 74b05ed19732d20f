#include "core/engine/rejoin.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/bytebuffer.h"

namespace lumetta::engine {
namespace {

const std::string kFull = "\xA1\xA1\xA1\xA1";  // "　　"
const std::string kStop = "\xA1\xA3";          // "。"
const std::string kComma = "\xA3\xAC";         // "，"
const std::string kCloseQuote = "\xA1\xB1";    // "”"
const std::string kZhong = "\xD6\xD0";         // "中"
const std::string kWen = "\xCE\xC4";           // "文"

TypesetOptions withBlankLines(bool one, bool two, bool indentBlank) {
    TypesetOptions options;
    options.blankLineBetween = one;
    options.twoBlankLinesBetween = two;
    options.indentBlankLines = indentBlank;
    return options;
}

// Rejoining done literally, one whole-text replacement after another: the reference that the
// one-pass implementation must equal.
std::string literalRejoin(std::string_view input, std::string_view indentation,
                          const TypesetOptions& options) {
    text::ByteBuffer buffer{std::string(input)};
    const std::string mark(kParagraphMark);
    buffer.replaceAll(std::string(kIndentMark) + "\r\n", mark);
    for (std::string_view closing : kClosingMarks)
        buffer.replaceAll(std::string(closing) + "\r\n", std::string(closing) + mark);
    buffer.replaceAll("\r\n\xA1\xA1\xA1\xA1", "");
    buffer.replaceAll("\r\n    ", "");
    while (buffer.find("\r\n") != -1) buffer.replaceAll("\r\n", "");
    const std::string chain = mark + std::string(indentation) + mark;
    while (buffer.find(chain) != -1) buffer.replaceAll(chain, mark);
    const std::string ind(indentation);
    std::string separator = "\r\n";
    if (options.blankLineBetween)
        separator = options.indentBlankLines ? "\r\n" + ind + "\r\n" : "\r\n\r\n" + ind;
    if (options.twoBlankLinesBetween)
        separator =
            options.indentBlankLines ? "\r\n" + ind + "\r\n" + ind + "\r\n" : "\r\n\r\n\r\n" + ind;
    buffer.replaceAll(mark, separator);
    return buffer.take();
}

TEST(RejoinParagraphs, JoinsBrokenLinesAndKeepsParagraphEnds) {
    const TypesetOptions none;
    const TypesetOptions one = withBlankLines(true, false, false);
    const TypesetOptions two = withBlankLines(false, true, false);
    const TypesetOptions oneIndented = withBlankLines(true, false, true);
    const TypesetOptions twoIndented = withBlankLines(false, true, true);
    struct Case {
        const char* what;
        std::string input;
        std::string indentation;
        TypesetOptions options;
        std::string expected;
    } cases[] = {
        {"a paragraph broken over lines becomes one line",
         kFull + kZhong + "\r\n" + kFull + "ab\r\ncd\r\n" + kFull + kWen, kFull, none,
         kFull + kZhong + "abcd" + kWen},
        {"a line ending in a comma joins the next",
         kFull + kZhong + kComma + "\r\n" + kFull + kWen + kStop, kFull, none,
         kFull + kZhong + kComma + kWen + kStop},
        {"a full stop ends the paragraph", kFull + kZhong + kStop + "\r\n" + kFull + kWen, kFull,
         none, kFull + kZhong + kStop + "\r\n" + kFull + kWen},
        {"a closing quote ends the paragraph", kFull + kZhong + kCloseQuote + "\r\n" + kFull + kWen,
         kFull, none, kFull + kZhong + kCloseQuote + "\r\n" + kFull + kWen},
        {"a space after the full stop hides it", kFull + kZhong + kStop + " \r\n" + kFull + kWen,
         kFull, none, kFull + kZhong + kStop + " " + kWen},
        {"ASCII closing marks count too", "    a.\r\n    b?\r\n    c!\r\n    d", "    ", none,
         "    a.\r\n    b?\r\n    c!\r\n    d"},
        {"one blank line however many the input had",
         kFull + kZhong + kStop + "\r\n\r\n\r\n\r\n" + kFull + kWen + kStop + "\r\n\r\n" + kFull +
             "x",
         kFull, one,
         kFull + kZhong + kStop + "\r\n\r\n" + kFull + kWen + kStop + "\r\n\r\n" + kFull + "x"},
        {"two blank lines however many the input had",
         kFull + kZhong + kStop + "\r\n\r\n" + kFull + kWen, kFull, two,
         kFull + kZhong + kStop + "\r\n\r\n\r\n" + kFull + kWen},
        {"blank lines made of the indentation",
         kFull + kZhong + kStop + "\r\n" + kFull + "\r\n" + kFull + kWen, kFull, oneIndented,
         kFull + kZhong + kStop + "\r\n" + kFull + "\r\n" + kFull + kWen},
        {"two blank lines made of the indentation",
         kFull + kZhong + kStop + "\r\n" + kFull + "\r\n" + kFull + "\r\n" + kFull + kWen, kFull,
         twoIndented,
         kFull + kZhong + kStop + "\r\n" + kFull + "\r\n" + kFull + "\r\n" + kFull + kWen},
        {"the last paragraph gets no separator",
         kFull + kZhong + kStop + "\r\n\r\n" + kFull + kWen + kStop, kFull, one,
         kFull + kZhong + kStop + "\r\n\r\n" + kFull + kWen + kStop},
        {"no closing mark: one line", "a\r\nb\r\n\r\nc\r\n", "", one, "abc"},
        {"empty indentation", "a" + kStop + "\r\n\r\nb" + kStop + "\r\nc", "", one,
         "a" + kStop + "\r\n\r\nb" + kStop + "\r\n\r\nc"},
        {"a trail byte that looks like ] is no closing mark", "\xB0]\r\nx", "", none, "\xB0]x"},
        {"the bytes of a mark across two characters are none", "\xB0\xA1\xA3\r\nx", "", none,
         "\xB0\xA1\xA3x"},  // 啊 and a stray A3
        {"an indent marker before a line break keeps it and disappears",
         "a" + std::string(kIndentMark) + "\r\n" + kFull + "b", kFull, none, "a\r\n" + kFull + "b"},
        {"breaks that only the indentation separates collapse",
         "a" + kStop + "\r\n" + kFull + std::string(kIndentMark) + "\r\n" + kFull + "b", kFull, one,
         "a" + kStop + "\r\n\r\n" + kFull + kFull + "b"},
        {"a lone CR or LF is an ordinary byte", "a\rb\nc\r\r\n\nd", "", none, "a\rb\ncd"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rejoinParagraphs(c.input, c.indentation, c.options), c.expected) << c.what;
        EXPECT_EQ(literalRejoin(c.input, c.indentation, c.options), c.expected)
            << "reference: " << c.what;
    }
}

// Random texts over a small alphabet that is rich in line-break corners (lone CR and LF,
// CR LF next to spaces, marks and indent markers, a lead byte that swallows a "}", even the
// paragraph mark itself).
TEST(RejoinParagraphs, EqualsLiteralReplacementsOnRandomTexts) {
    const std::vector<std::string> alphabet = {
        kStop,      kComma,      std::string(kParagraphMark),
        "\r",       "\n",        "\r\n",
        "\xA1\xA1", " ",         "a",
        kZhong,     kCloseQuote, std::string(kIndentMark),
        "}",        "\xB0",      "\r\n" + kFull,
        "\r\n    ", ".",
    };
    // Eight bytes of indentation make separators longer than the mark they replace.
    const std::string indentations[] = {"", kFull, "    ", kFull + kFull};
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 random(seed);
        std::string input;
        const int pieces = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < pieces; ++i)
            input += alphabet[std::uniform_int_distribution<std::size_t>(
                0, alphabet.size() - 1)(random)];
        const std::string& indentation = indentations[seed % 4];
        const TypesetOptions options =
            withBlankLines(seed / 4 % 2 == 1, seed / 8 % 2 == 1, seed / 16 % 2 == 1);
        ASSERT_EQ(rejoinParagraphs(input, indentation, options),
                  literalRejoin(input, indentation, options))
            << "seed " << seed;
    }
}

}  // namespace
}  // namespace lumetta::engine
