/*
 * Tests rejoinParagraphs and rejoinParagraphPieces against hand-picked cases and against
 * literalRejoin, which does the same rejoining as a chain of whole-text replacements over a
 * ByteBuffer. literalRejoin first turns each line break that must survive (after an indent marker
 * or a closing mark) into kParagraphMark. It then deletes every other CR LF together with the
 * indentation after it, optionally putting a space at Latin joins, collapses marks that only
 * indentation separates, and finally writes the chosen separator in place of each mark. Characters
 * are judged by decoding GB18030 from the start of each text, so a byte pair that only looks like
 * a mark or a letter never counts. The random test checks whole-text, threaded and pre-cut runs
 * against that literal result.
 */
#include "core/engine/rejoin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/engine/latinletters.h"
#include "core/text/bytebuffer.h"
#include "core/text/gb18030.h"
#include "support/characters.h"
#include "support/gbtext.h"

namespace lumetta::engine {
namespace {

// Two full-width spaces (four bytes), the indentation most cases use; the other constants are
// single two-byte GB18030 characters.
const std::string kFull = "\xA1\xA1\xA1\xA1";  // "　　"
const std::string kStop = "\xA1\xA3";          // "。"
const std::string kComma = "\xA3\xAC";         // "，"
const std::string kCloseQuote = "\xA1\xB1";    // "”"
const std::string kZhong = "\xD6\xD0";         // "中"
const std::string kWen = "\xCE\xC4";           // "文"

using testsupport::gb;

// Sets only the blank-line fields. When both one and two are true, literalRejoin checks
// twoBlankLinesBetween last, so two blank lines win.
TypesetOptions withBlankLines(bool one, bool two, bool indentBlank) {
    TypesetOptions options;
    options.blankLineBetween = one;
    options.twoBlankLinesBetween = two;
    options.indentBlankLines = indentBlank;
    return options;
}

// Whether removing the bytes between `before` and `after` joins two Latin letters or digits,
// the characters told by reading each text from its start.
bool joinsLatin(std::string_view before, std::string_view after) {
    // An empty side never joins. The last character of before is found by decoding from its start,
    // and the first of after by charLength. For example, "\xD5\x66" ends in one two-byte
    // character, not the letter f, so it gives no space.
    return !before.empty() && !after.empty() &&
           isLatinLetterOrDigit(before.substr(text::lastCharStart(before))) &&
           isLatinLetterOrDigit(after.substr(0, text::charLength(after, 0)));
}

// Deletes the matches of `pattern` (which starts with CR) left to right, each leaving a space
// when `latinSpace` and it joins two Latin letters or digits.
std::string eraseLiterally(const std::string& text, std::string_view pattern, bool latinSpace) {
    // out holds the text as joined so far, including spaces added at earlier matches, so
    // joinsLatin judges each join against that. The search resumes at from, past the deleted
    // pattern, so matches never overlap.
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(pattern); at != std::string::npos;
         at = text.find(pattern, from)) {
        out += text.substr(from, at - from);
        from = at + pattern.size();
        // For example, "ab\r\n    cd" with the four-space pattern leaves out "ab" and an after of
        // "cd", so the result is "ab cd".
        if (latinSpace && joinsLatin(out, std::string_view(text).substr(from))) out += ' ';
    }
    return out + text.substr(from);
}

// Rejoining done literally, one whole-text replacement after another: the reference that the
// one-pass implementation must equal. Line breaks are deleted the leftmost first, until none
// is left.
std::string literalRejoin(std::string_view input, std::string_view indentation,
                          const TypesetOptions& options) {
    // The surviving breaks are marked before anything is deleted, so the later CR LF deletions
    // cannot reach them. An indent marker followed by CR LF becomes the mark alone, so the marker
    // itself disappears.
    text::ByteBuffer buffer{std::string(input)};
    const std::string mark(kParagraphMark);
    buffer.replaceAll(std::string(kIndentMark) + "\r\n", mark);
    // Each closing mark stays in place and only its following CR LF becomes the mark.
    for (std::string_view closing : kClosingMarks)
        buffer.replaceAll(std::string(closing) + "\r\n", std::string(closing) + mark);
    // The corner closing marks end a paragraph only when cornerQuotes is set; without it their
    // breaks are joined like any other.
    if (options.cornerQuotes)
        for (std::string_view closing : kCornerClosingMarks)
            buffer.replaceAll(std::string(closing) + "\r\n", std::string(closing) + mark);
    // The indentation that starts a joined line goes with its break: first breaks followed by
    // full-width indentation, then those followed by four ASCII spaces. Example: "    ab\r\n
    // cd" becomes "    ab cd" when latin is set.
    const bool latin = options.latinSpaceAtJoins;
    buffer.set(eraseLiterally(buffer.bytes(), "\r\n\xA1\xA1\xA1\xA1", latin));
    buffer.set(eraseLiterally(buffer.bytes(), "\r\n    ", latin));
    // The remaining breaks are deleted one at a time, leftmost first, in the whole text as it
    // stands. A break that a deletion creates is then found on the next round. For example,
    // "a\r\r\n\nb" first becomes "a\r\nb" with no space, because CR and LF are not letters. The
    // second round sees a and b and, with latin set, gives "a b".
    for (std::size_t at; (at = buffer.bytes().find("\r\n")) != std::string::npos;) {
        const std::string text = buffer.bytes();
        const std::string before = text.substr(0, at);
        const std::string after = text.substr(at + 2);
        buffer.set(before + (latin && joinsLatin(before, after) ? " " : "") + after);
    }
    // Repeated until none is left, because one replaceAll pass skips overlapping chains. For
    // example, mark+ind+mark+ind+mark becomes mark+ind+mark, and the next pass makes it a single
    // mark. With empty indentation, the chain is two marks in a row.
    const std::string chain = mark + std::string(indentation) + mark;
    while (buffer.find(chain) != -1) buffer.replaceAll(chain, mark);
    const std::string ind(indentation);
    std::string separator = "\r\n";
    if (options.blankLineBetween)
        separator = options.indentBlankLines ? "\r\n" + ind + "\r\n" : "\r\n\r\n" + ind;
    if (options.twoBlankLinesBetween)
        separator =
            options.indentBlankLines ? "\r\n" + ind + "\r\n" + ind + "\r\n" : "\r\n\r\n\r\n" + ind;
    // Every mark becomes the separator, including any kParagraphMark the input already held. The
    // last paragraph has no mark after it, so no separator trails the text.
    buffer.replaceAll(mark, separator);
    return buffer.take();
}

// Named cases with their fixed expected output, covering closing marks, blank-line options, indent
// markers and bytes that only look like marks.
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
    // Each case checks both the implementation and literalRejoin, so the literal version is shown
    // right here before the random test relies on it.
    for (const Case& c : cases) {
        EXPECT_EQ(rejoinParagraphs(c.input, c.indentation, c.options), c.expected) << c.what;
        EXPECT_EQ(literalRejoin(c.input, c.indentation, c.options), c.expected)
            << "reference: " << c.what;
    }
}

// With latinSpaceAtJoins, a join gets one space when it meets a Latin letter or digit, judged as
// whole characters, on both sides.
TEST(RejoinParagraphs, PutsASpaceWhereAJoinMeetsLatinOnBothSides) {
    TypesetOptions latin;
    latin.latinSpaceAtJoins = true;
    struct Case {
        const char* what;
        std::string input;
        std::string expected;
    } cases[] = {
        {"ASCII letters", "ab\r\ncd", "ab cd"},
        {"digits", "12\r\n34", "12 34"},
        {"a line indented with full-width spaces", kFull + "ab\r\n" + kFull + "cd",
         kFull + "ab cd"},
        {"a line indented with ASCII spaces", "    ab\r\n    cd", "    ab cd"},
        {"full-width letters", gb("Ａ\r\nｂ"), gb("Ａ ｂ")},
        {"accented letters, double-byte and four-byte", gb("café\r\nÀ"), gb("café À")},
        {"Latin then Chinese", "ab\r\n" + kZhong, "ab" + kZhong},
        {"Chinese then Latin", kZhong + "\r\nab", kZhong + "ab"},
        {"a space already there", "ab \r\ncd", "ab cd"},
        {"a blank line between: one space for all", "ab\r\n\r\n" + kFull + "\r\ncd", "ab cd"},
        {"nested line breaks: one space", "a\r\r\n\nb", "a b"},
        {"a kept paragraph break gets none", "ab.\r\ncd", "ab.\r\ncd"},
        {"a trail byte that looks like a letter is none", "\xD5\x66\r\ng", "\xD5\x66g"},
        {"a lone CR or LF is no line break", "a\rb\nc", "a\rb\nc"},
        // The 9 completes the four-byte character 81 30 81 39 that the first join began.
        {"the characters of the text as joined so far", "\x81\x30\x81\r\n9\r\nb",
         "\x81\x30\x81"
         "9b"},
    };
    // Always with kFull as indentation, so breaks followed by full-width spaces are erased along
    // with them.
    for (const Case& c : cases) {
        EXPECT_EQ(rejoinParagraphs(c.input, kFull, latin), c.expected) << c.what;
        EXPECT_EQ(literalRejoin(c.input, kFull, latin), c.expected) << "reference: " << c.what;
    }
    // The same join with the option off gets no space.
    EXPECT_EQ(rejoinParagraphs("ab\r\ncd", kFull, TypesetOptions{}), "abcd") << "off";
}

// Closing corner quotes keep the break only with cornerQuotes set; an opening corner quote joins
// either way.
TEST(RejoinParagraphs, CornerQuotesCloseParagraphsWhenTheyAreUsed) {
    TypesetOptions corner;
    corner.cornerQuotes = true;
    struct Case {
        const char* what;
        std::string input;
        std::string withCorner;
        std::string without;
    } cases[] = {
        {"a closing corner quote", gb("「好。」\r\n文"), gb("「好。」\r\n文"), gb("「好。」文")},
        {"a closing white corner quote", gb("『好』\r\n文"), gb("『好』\r\n文"), gb("『好』文")},
        {"an opening corner quote joins", gb("他说「\r\n好"), gb("他说「好"), gb("他说「好")},
        // 隆 C2 A1 followed by B9: the bytes of 」 across two characters.
        {"the bytes of 」 across two characters", "\xC2\xA1\xB9\r\nx", "\xC2\xA1\xB9x",
         "\xC2\xA1\xB9x"},
    };
    // Each case is run with cornerQuotes set and with default options.
    for (const Case& c : cases) {
        EXPECT_EQ(rejoinParagraphs(c.input, "", corner), c.withCorner) << c.what;
        EXPECT_EQ(rejoinParagraphs(c.input, "", TypesetOptions{}), c.without) << c.what;
    }
}

// Not checked against literalRejoin, which ignores keepChapterHeadings.
TEST(RejoinParagraphs, KeepsChapterHeadingsOnLinesOfTheirOwn) {
    TypesetOptions none;
    none.keepChapterHeadings = true;
    TypesetOptions one = withBlankLines(true, false, false);
    one.keepChapterHeadings = true;
    TypesetOptions two = withBlankLines(false, true, false);
    two.keepChapterHeadings = true;
    TypesetOptions oneIndented = withBlankLines(true, false, true);
    oneIndented.keepChapterHeadings = true;
    TypesetOptions latin = none;
    latin.latinSpaceAtJoins = true;
    const std::string heading = gb("第一章 开端");
    const std::string before = kFull + gb("前文，\r\n") + kFull + gb("未完");
    const std::string after = kFull + gb("他来了，\r\n") + kFull + gb("又走了。");
    const std::string afterJoined = kFull + gb("他来了，又走了。");
    struct Case {
        const char* what;
        std::string input;
        TypesetOptions options;
        std::string expected;
    } cases[] = {
        {"neither joined nor indented, a blank line in front",
         before + "\r\n" + heading + "\r\n" + after, none,
         kFull + gb("前文，未完") + "\r\n\r\n" + heading + "\r\n" + afterJoined},
        {"one blank line between paragraphs: one on either side",
         before + "\r\n\r\n" + heading + "\r\n\r\n" + after, one,
         kFull + gb("前文，未完") + "\r\n\r\n" + heading + "\r\n\r\n" + afterJoined},
        {"two blank lines: two on either side",
         before + "\r\n\r\n\r\n" + heading + "\r\n\r\n\r\n" + after, two,
         kFull + gb("前文，未完") + "\r\n\r\n\r\n" + heading + "\r\n\r\n\r\n" + afterJoined},
        {"blank lines made of the indentation",
         before + "\r\n" + kFull + "\r\n" + heading + "\r\n" + kFull + "\r\n" + after, oneIndented,
         kFull + gb("前文，未完") + "\r\n" + kFull + "\r\n" + heading + "\r\n" + kFull + "\r\n" +
             afterJoined},
        {"the blank lines that stood around it give way",
         before + "\r\n\r\n\r\n" + kFull + "\r\n" + heading + "\r\n\r\n" + after, none,
         kFull + gb("前文，未完") + "\r\n\r\n" + heading + "\r\n" + afterJoined},
        {"at the start of the text: no blank line", heading + "\r\n" + after, one,
         heading + "\r\n\r\n" + afterJoined},
        {"at the end of the text", before + "\r\n" + heading, none,
         kFull + gb("前文，未完") + "\r\n\r\n" + heading},
        {"two headings in a row", gb("卷一\r\n第一章\r\n") + after, none,
         gb("卷一\r\n\r\n第一章\r\n") + afterJoined},
        {"trimmed", before + "\r\n" + kFull + heading + "  ", none,
         kFull + gb("前文，未完") + "\r\n\r\n" + heading},
        {"an indent marker in front of it disappears",
         before + std::string(kIndentMark) + "\r\n" + heading, none,
         kFull + gb("前文，未完") + "\r\n\r\n" + heading},
        {"no Latin space across a heading", "abc\r\nChapter 2\r\ndef", latin,
         "abc\r\n\r\nChapter 2\r\ndef"},
        {"prose that starts like a heading is joined", gb("他说，\r\n第三节课下课后他"), none,
         gb("他说，第三节课下课后他")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rejoinParagraphs(c.input, kFull, c.options), c.expected) << c.what;

    // With default options the heading is joined like prose, which shows the option is off by
    // default.
    const std::string input = before + "\r\n" + heading + "\r\n" + after;
    EXPECT_EQ(rejoinParagraphs(input, kFull, TypesetOptions{}),
              kFull + gb("前文，未完") + heading + gb("他来了，又走了。"))
        << "off, the heading is joined like any line";
    // With a custom HeadingRule, only "###" is kept as a heading and the line matched by
    // isChapterHeading is joined, so the rule passed is the one used.
    const HeadingRule hashes = [](std::string_view line) { return line == "###"; };
    EXPECT_EQ(rejoinParagraphs("a\r\n###\r\n" + input, kFull, none, hashes),
              "a\r\n\r\n###\r\n" + kFull + gb("前文，未完") + heading + gb("他来了，又走了。"))
        << "the rule asked is the one given";
}

// The characters of a GB18030 text, each on its own.
std::set<std::string> charactersOf(std::string_view text) {
    // Walks the text by charLength from its start, so each entry is a whole decoded character.
    // Repeats collapse, which the size checks on these sets rely on.
    std::set<std::string> characters;
    for (std::size_t pos = 0; pos < text.size(); pos += text::charLength(text, pos))
        characters.emplace(text.substr(pos, text::charLength(text, pos)));
    return characters;
}

// Whether the line break after `line` survives rejoining, the line standing after a Chinese
// character and before another line.
bool endsParagraph(const std::string& line, const TypesetOptions& options) {
    // The line sits between 中 and 文, so its trailing CR LF is the only break. The EXPECT_TRUE
    // requires rejoining to either keep that break or delete just it.
    const std::string input = kZhong + line + "\r\n" + kWen;
    const std::string rejoined = rejoinParagraphs(input, "", options);
    EXPECT_TRUE(rejoined == input || rejoined == kZhong + line + kWen) << line;
    return rejoined == input;
}

TEST(RejoinParagraphs, EndsAParagraphAfterEachClosingMarkAndNoOtherCharacter) {
    // The sixteen closing marks, and the two corner quotes that close with cornerQuotes.
    const std::set<std::string> closingMarks = charactersOf(gb("。？.?!！}】]>》”':：’"));
    // Sixteen distinct characters; a wrong or repeated character in the string would change the
    // count.
    ASSERT_EQ(closingMarks.size(), 16u);
    std::set<std::string> withCornerQuotes = closingMarks;
    withCornerQuotes.merge(charactersOf(gb("」』")));

    // Every ASCII character and every sign of the symbol rows, among them all the marks.
    std::vector<std::string> candidates = testsupport::symbolRowCharacters();
    // Every mark must appear among the candidates, or the set comparisons below could not catch a
    // mark that fails to close.
    for (char ascii = '!'; ascii <= '~'; ++ascii) candidates.emplace_back(1, ascii);
    for (const std::string& mark : withCornerQuotes)
        ASSERT_NE(std::ranges::find(candidates, mark), candidates.end()) << mark;

    TypesetOptions corner;
    corner.cornerQuotes = true;
    std::set<std::string> closing;
    std::set<std::string> closingWithCorner;
    // Each candidate is tried with and without cornerQuotes; the two resulting sets must equal the
    // mark sets exactly, so no other character may close.
    for (const std::string& character : candidates) {
        if (endsParagraph(character, TypesetOptions{})) closing.insert(character);
        if (endsParagraph(character, corner)) closingWithCorner.insert(character);
    }
    EXPECT_EQ(closing, closingMarks);
    EXPECT_EQ(closingWithCorner, withCornerQuotes);
}

TEST(RejoinParagraphs, ABytePairThatOnlyLooksLikeAClosingMarkJoins) {
    TypesetOptions corner;
    corner.cornerQuotes = true;
    // 啊 B0 A1 in front of a two-byte mark takes its first byte as a trail byte; the second
    // byte is then a stray byte of its own.
    for (const std::string& mark : charactersOf(gb("。？！】》”：’」』"))) {
        // Each mark is two bytes, so B0 pairs with its first byte and leaves the second byte
        // stray. Neither piece is a mark, and the line joins.
        ASSERT_EQ(mark.size(), 2u);
        EXPECT_FALSE(endsParagraph("\xB0" + mark, corner)) << mark;
    }
    struct Case {
        const char* what;
        std::string line;
        bool ends;
    } cases[] = {
        // GB18030 trail bytes run from 0x40 to 0x7E and 0x80 to 0xFE: "]" and "}" can be one.
        {"a character whose trail byte is ]", "\xB0]", false},
        {"a character whose trail byte is }", "\x81}", false},
        {"a four-byte character, then ]", "\x81\x30\x81\x30]", true},
        // The other ASCII marks lie below 0x40: no lead byte takes them, so a lead byte in front
        // of one is a stray byte and the mark a character of its own.
        {"a stray lead byte, then ?", "\xB0?", true},
        {"a stray lead byte, then !", "\xB0!", true},
        {"a stray lead byte, then .", "\xB0.", true},
        {"a stray lead byte, then >", "\xB0>", true},
        {"a stray lead byte, then :", "\xB0:", true},
        {"a stray lead byte, then '", "\xB0'", true},
        {"the trail byte of 」 after another lead", "\xB0\xB9", false},
        {"the trail byte of 。 after another lead", "\xB0\xA3", false},
    };
    // Every case runs with cornerQuotes set, so the 」 case also covers the corner marks.
    for (const Case& c : cases) EXPECT_EQ(endsParagraph(c.line, corner), c.ends) << c.what;
}

// Random texts over a small alphabet that is rich in line-break corners (lone CR and LF,
// CR LF next to spaces, marks and indent markers, a lead byte that swallows a "}", even the
// paragraph mark itself), rejoined whole and in pieces.
TEST(RejoinParagraphs, EqualsLiteralReplacementsOnRandomTexts) {
    // Each entry is added whole. A stray B0 may then pair with the next entry's first byte, as
    // with "}", which decoding must handle.
    const std::vector<std::string> alphabet = {
        kStop,
        kComma,
        std::string(kParagraphMark),
        "\r",
        "\n",
        "\r\n",
        "\xA1\xA1",
        " ",
        "a",
        kZhong,
        kCloseQuote,
        std::string(kIndentMark),
        "}",
        "\xB0",
        "\r\n" + kFull,
        "\r\n    ",
        ".",
        "b",
        "9",
        "\xA3\xC1",
        "\xA8\xA6",
        "\x81\x30\x86\x38",
        "\x81\x30",
        "\xA1\xB9",
        "\xA1\xBB",
        "\xA1\xB8",
    };  // also Ａ é À, a four-byte start, 」 』 「
    // Eight bytes of indentation make separators longer than the mark they replace.
    const std::string indentations[] = {"", kFull, "    ", kFull + kFull};
    // Seed bits choose the options: seed % 4 picks the indentation, and bits 2 to 6 pick one blank
    // line, two blank lines, indented blank lines, Latin spaces and corner quotes. Seeds 1 to 3000
    // cover all 128 combinations many times.
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        std::mt19937 random(seed);
        std::string input;
        const int pieces = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < pieces; ++i)
            input += alphabet[std::uniform_int_distribution<std::size_t>(
                0, alphabet.size() - 1)(random)];
        const std::string& indentation = indentations[seed % 4];
        TypesetOptions options =
            withBlankLines(seed / 4 % 2 == 1, seed / 8 % 2 == 1, seed / 16 % 2 == 1);
        options.latinSpaceAtJoins = seed / 32 % 2 == 1;
        options.cornerQuotes = seed / 64 % 2 == 1;
        // Computed once; the whole-text run, both threaded runs and the pre-cut pieces must each
        // equal it.
        const std::string expected = literalRejoin(input, indentation, options);
        ASSERT_EQ(rejoinParagraphs(input, indentation, options), expected) << "seed " << seed;
        // Cut after the paragraph ends nearest to each third and each seventh of the text.
        for (const unsigned threads : {3u, 7u})
            ASSERT_EQ(rejoinParagraphs(input, indentation, options, isChapterHeading,
                                       parallel::Concurrency::everyLine(threads)),
                      expected)
                << "seed " << seed << " in pieces for " << threads << " threads";
        // Handed over in pieces cut after random line breaks, some of them empty.
        parallel::TextPieces cut(1);
        // Pieces are cut only right after a CR LF, one time in three, so no line break is split.
        // An empty piece can start another empty one, one time in five. The same engine continues
        // from input generation, so the cuts repeat for a given seed.
        for (const char byte : input) {
            cut.back() += byte;
            if (cut.back().ends_with("\r\n") && random() % 3 == 0) cut.emplace_back();
            if (cut.back().empty() && random() % 5 == 0) cut.emplace_back();
        }
        rejoinParagraphPieces(cut, indentation, options, isChapterHeading,
                              parallel::Concurrency::everyLine(3));
        // rejoinParagraphPieces rewrites cut in place, and joining the pieces in order must give
        // the same bytes as rejoining the whole text.
        ASSERT_EQ(parallel::joinInOrder(cut), expected) << "seed " << seed << " as pieces";
    }
}

}  // namespace
}  // namespace lumetta::engine
