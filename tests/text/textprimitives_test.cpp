#include "core/text/textprimitives.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/bytelanes.h"
#include "core/text/gb18030.h"

namespace lumetta::text {
namespace {

TEST(Find, MatchesWholeCharactersOnly) {
    struct Case {
        std::string text, pattern;
        long long from, first, last;
    } cases[] = {
        {"abcabc", "bc", 1, 2, 5},
        {"abcabc", "bc", 3, 5, 5},
        {"abc", "x", 1, -1, -1},
        {"abc", "", 1, -1, -1},
        {"", "a", 1, -1, -1},
        {"\xB0\xA1\xB1\xB1", "\xA1\xB1", 1, -1, -1},  // "”" across 啊北
        {"\xB0\xA1\xA1\xB1", "\xA1\xB1", 1, 3, 3},    // 啊” holds it
        {"\xD5\x66"
         "f",
         "f", 1, 3, 3},  // trail byte 0x66 is no "f"
        {"\x81\x30\x81\x30"
         "0",
         "0", 1, 5, 5},                                 // digits inside a character
        {"\xA1\xA1\xA1\xA1\xA1", "\xA1\xA1", 1, 1, 3},  // stray last byte
        {"x\xA1\xA1\xA1\xA1\xA1", "\xA1\xA1", 3, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::find(c.text, c.pattern, c.from), c.first) << c.text << " / " << c.pattern;
        EXPECT_EQ(text::findLast(c.text, c.pattern), c.last) << c.text << " / " << c.pattern;
    }
}

TEST(replaceAll, LeftToRightWithoutRescanning) {
    struct Case {
        std::string text, pattern, replacement, expected;
    } cases[] = {
        {"aaaa", "aa", "a", "aa"},   // replacements are not scanned again
        {"aaa", "aa", "b", "ba"},    // non-overlapping, from the left
        {"a\tb\t", "\t", "", "ab"},  // an empty replacement deletes
        {"abc", "", "x", "abc"},
        {"\xB0\xA1\xB1\xB1", "\xA1\xB1", "\"", "\xB0\xA1\xB1\xB1"},
        {"\xA3\xA0x\xA3\xA0", "\xA3\xA0", "\xA1\xA1", "\xA1\xA1x\xA1\xA1"},
        {"......", "...", "\xA1\xAD", "\xA1\xAD\xA1\xAD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(replaceAll(c.text, c.pattern, c.replacement), c.expected) << c.text;
}

// The matches as a walk through the characters finds them, against the quicker searches, on
// random texts of characters and stray bytes: patterns that start with a byte inside no
// character, with a byte that may be a trail byte, and with one that a digit follows.
TEST(Find, EqualsACharacterWalkOnRandomTexts) {
    const std::string_view pieces[] = {
        "\xA3\xAE", "\xA1\xA3", "\xA3\xAC", "\xA1\xAD", "\xB0\xA1", "\xD5\x66", "\x81\x30\x81\x30",
        "\xA3",     "\xAE",     "\x81",     "\x80",     "\xFF",     "f",        "0",
        ".",        "(",        "\t",
    };
    const std::string_view patterns[] = {
        "\xA3\xAE", "\xA1\xA3\xA1\xA3", "\xAE\xA3", "f\xA3", "(", "\x81\x30", "\x30\x81", "..",
    };
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (std::size_t length = random() % 12; length > 0; --length)
            text += pieces[random() % std::size(pieces)];
        for (const std::string_view pattern : patterns) {
            std::vector<long long> walked;
            for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos))
                if (std::string_view(text).substr(pos).starts_with(pattern))
                    walked.push_back(static_cast<long long>(pos) + 1);
            std::vector<long long> found;
            for (long long at = find(text, pattern); at != -1; at = find(text, pattern, at + 1))
                found.push_back(at);
            ASSERT_EQ(found, walked)
                << testing::PrintToString(text) << " / " << testing::PrintToString(pattern);
            ASSERT_EQ(findLast(text, pattern), walked.empty() ? -1 : walked.back());
        }
    }
}

TEST(Slices, ClipToTheText) {
    EXPECT_EQ(left("abcdef", 2), "ab");
    EXPECT_EQ(left("ab", 5), "ab");
    EXPECT_EQ(mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(mid("abcdef", 5), "ef");
    EXPECT_EQ(mid("abc", 4, 1), "");
    EXPECT_EQ(mid("abc", 0, 1), "");
}

TEST(Trim, RemovesAsciiAndFullWidthSpaces) {
    struct Case {
        std::string text, leading, trailing, both;
    } cases[] = {
        {"  a  ", "a  ", "  a", "a"},
        {"\xA1\xA1 a\xA1\xA1 ", "a\xA1\xA1 ", "\xA1\xA1 a", "a"},
        {" \xA1\xA1 ", "", "", ""},
        {"", "", "", ""},
        // The trailing A1 A1 is the tail of 啊 and a stray byte, not a full-width space.
        {"\xB0\xA1\xA1", "\xB0\xA1\xA1", "\xB0\xA1\xA1", "\xB0\xA1\xA1"},
        {"\xA1\xA1\xA1", "\xA1", "\xA1\xA1\xA1", "\xA1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trimLeadingSpaces(c.text), c.leading) << c.text;
        EXPECT_EQ(trimTrailingSpaces(c.text), c.trailing) << c.text;
        EXPECT_EQ(trimSpaces(c.text), c.both) << c.text;
    }
    EXPECT_TRUE(isBlank(" \xA1\xA1"));
    EXPECT_FALSE(isBlank(" \xA1\xA2"));
}

TEST(LineSplitter, SplitsAtEveryCrLfOnly) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a", ""}},
        {"\r\n\r\n", {"", "", ""}},
        {"a\nb\rc\r\r\nd\n\r\n", {"a\nb\rc\r", "d\n", ""}},
        {"0123456789abcdef\r\n0123456789abcdef\r\n\r",
         {"0123456789abcdef", "0123456789abcdef", "\r"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        LineSplitter splitter(c.text);
        for (std::string_view line; splitter.next(line);) lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(LineSplitter::countLines(c.text), c.lines.size()) << c.text;
    }
    std::string_view line;
    LineSplitter emptyLine("", /*emptyTextIsALine=*/true);
    EXPECT_TRUE(emptyLine.next(line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(emptyLine.next(line));
}

// The count goes in blocks of 65,535 bytes: a CR LF across a block's end counts once, and a
// block full of line breaks does not overflow.
TEST(LineSplitter, CountsLinesOfLargeTexts) {
    for (std::size_t crAt = 65'533; crAt <= 65'537; ++crAt) {
        const std::string text = std::string(crAt, 'a') + "\r\n" + std::string(70'000, 'b');
        EXPECT_EQ(LineSplitter::countLines(text), 2u) << crAt;
    }
    std::string breaks;
    for (int k = 0; k < 100'000; ++k) breaks += "\r\n";
    EXPECT_EQ(LineSplitter::countLines(breaks), 100'001u);
}

// Deleting tabs joins a CR to an LF only where a TAB follows a CR right away, at any place of
// the text, a block's end included.
TEST(LineSplitter, SurveyNotesATabRightAfterACr) {
    const struct {
        std::string text;
        bool tabAfterCr;
    } cases[] = {
        {"", false},      {"\t", false},    {"a\tb\r\n\tc", false}, {"\t\r", false},
        {"a\r\tb", true}, {"\r\t\n", true}, {"\r\r\t\n", true},     {"\r \t\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LineSplitter::survey(c.text).tabAfterCr, c.tabAfterCr) << c.text;
    for (std::size_t crAt = 65'533; crAt <= 65'537; ++crAt) {
        const std::string text = std::string(crAt, 'a') + "\r\t\r\n" + std::string(70'000, 'b');
        const LineSplitter::Survey survey = LineSplitter::survey(text);
        EXPECT_TRUE(survey.tabAfterCr) << crAt;
        EXPECT_EQ(survey.lines, 2u) << crAt;
    }
}

TEST(ContainsBytes, AgreesWithASearchOnRandomTexts) {
    // Texts of every length around the block size, over the pattern's bytes and one other, so
    // that the pattern turns up at every place, in the last block or not, and nearly does
    // elsewhere; patterns of every length the lanes take, and a longer one.
    const std::string_view patterns[] = {
        "\xA1\xAD\xA1\xAD\xA1\xAD",  // ………
        "\xA3\xAC\xA3\xAC",          // ，，
        "\xA1",
        "a\xA1"
        "a",
        "\xA1\xA3\xA1\xA3\xA1\xA3\xA1\xA3\xA1",
    };
    std::mt19937 random(5);
    for (const std::string_view pattern : patterns) {
        for (int round = 0; round < 5000; ++round) {
            std::string text(random() % 48, 'a');
            for (char& byte : text)
                if (random() % 4 != 0) byte = pattern[random() % pattern.size()];
            ASSERT_EQ(containsBytes(text, pattern), text.find(pattern) != std::string::npos)
                << testing::PrintToString(text) << " " << testing::PrintToString(pattern);
        }
    }
}

}  // namespace
}  // namespace lumetta::text
