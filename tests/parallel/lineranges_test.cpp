/*
 * Tests the line-range helpers. splitAtLineEnds cuts text at CR LF and drops the separators, while
 * splitAfterLineFeeds cuts just after an LF and keeps it. allPiecesHold runs a predicate over
 * pieces on a number of threads, and joinInOrder concatenates parts with a separator.
 * transformLineRanges splits the text, transforms each range and rejoins the results with CR LF.
 * Each split test rebuilds the input from the pieces, so a lost or doubled byte fails.
 */
#include "core/parallel/lineranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetta::parallel {
namespace {

// Reinserts the CR LF that each cut removed, so equality with the input shows the split is
// lossless.
std::string joined(const std::vector<std::string_view>& ranges) {
    std::string text;
    for (std::size_t k = 0; k < ranges.size(); ++k) {
        if (k > 0) text += "\r\n";
        text += ranges[k];
    }
    return text;
}

// With a minimum of 0, the part count of 4 does not cap the ranges: every CR LF is a cut. A
// trailing CR LF leaves an empty last range.
TEST(SplitAtLineEnds, EveryLineAloneWithMinimumZero) {
    struct Case {
        std::string text;
        std::vector<std::string_view> lines;
    } cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a", ""}},
        {"\r\n\r\n", {"", "", ""}},
        // A lone CR or LF, and an LF before a CR, break no line.
        {"a\rb\nc\n\r\nd", {"a\rb\nc\n", "d"}},
        {"\r\r\n\n", {"\r", "\n"}},
    };
    for (const Case& c : cases) {
        // In "\r\r\n\n" only the CR LF at bytes 1-2 is a cut, which leaves a lone CR before it and
        // a lone LF after it.
        const std::vector<std::string_view> ranges = splitAtLineEnds(c.text, 4, 0);
        EXPECT_EQ(ranges, c.lines) << testing::PrintToString(c.text);
        EXPECT_EQ(joined(ranges), c.text);
    }
}

TEST(SplitAtLineEnds, CutsIntoRangesOfWholeLinesOfAboutEqualSize) {
    std::string text;
    // Lines carry 0 to 36 x's plus CR LF, 19982 bytes in all. With 8 parts the target is about
    // 2497 bytes, and the slack of 40 covers the longest line of 38 bytes.
    for (int line = 0; line < 1000; ++line) text += std::string(line % 37, 'x') + "\r\n";
    for (const std::size_t parts : {1u, 2u, 3u, 8u}) {
        const std::vector<std::string_view> ranges = splitAtLineEnds(text, parts, 1000);
        ASSERT_EQ(ranges.size(), parts);
        EXPECT_EQ(joined(ranges), text);
        // The last range takes the remainder, so only the others are bounded. The +2 counts the CR
        // LF that was dropped at the cut.
        for (std::size_t k = 0; k + 1 < ranges.size(); ++k) {
            EXPECT_GE(ranges[k].size() + 2, text.size() / parts - 40) << parts << " parts";
            EXPECT_LE(ranges[k].size(), text.size() / parts + 40) << parts << " parts";
        }
    }
}

TEST(SplitAtLineEnds, KeepsSmallTextsAndLongLinesWhole) {
    const std::string small = "ab\r\ncd\r\nef";
    // The text is 10 bytes, under the 100-byte threshold, so it is not cut at all.
    EXPECT_EQ(splitAtLineEnds(small, 4, 100), std::vector<std::string_view>{small});
    // Two ranges of at least 4 bytes at most, however many threads there are.
    EXPECT_EQ(splitAtLineEnds(small, 4, 4).size(), 2u);
    // A line break only near the start: the rest cannot be cut.
    const std::string longLine = "a\r\n" + std::string(5000, 'y');
    EXPECT_EQ(splitAtLineEnds(longLine, 4, 100), std::vector<std::string_view>{longLine});
    // The cut falls at the next CR LF, even when the middle lands between its CR and LF.
    const std::string pair = std::string(9, 'a') + "\r\n" + std::string(9, 'b');
    // The middle byte is the LF at index 10. Neither range keeps the CR or the LF.
    EXPECT_EQ(splitAtLineEnds(pair, 2, 1),
              (std::vector<std::string_view>{std::string(9, 'a'), std::string(9, 'b')}));
}

TEST(SplitAfterLineFeeds, CutsRightAfterLineFeedsIntoPiecesOfAboutEqualSize) {
    std::string text;
    // Every line ends in "y\n", so ends_with shows that each cut fell right after an LF, which
    // stays in the earlier piece.
    for (int line = 0; line < 1000; ++line) text += std::string(line % 37, 'x') + "y\n";
    for (const std::size_t parts : {1u, 2u, 3u, 8u}) {
        const std::vector<std::string_view> pieces = splitAfterLineFeeds(text, parts, 1000);
        ASSERT_EQ(pieces.size(), parts);
        std::string whole;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            whole += pieces[k];
            if (k + 1 == pieces.size()) break;
            EXPECT_TRUE(pieces[k].ends_with("y\n")) << parts << " parts, piece " << k;
            EXPECT_LE(pieces[k].size(), text.size() / parts + 40) << parts << " parts";
        }
        // The LF stays inside the pieces, so plain concatenation must rebuild the text.
        EXPECT_EQ(whole, text);
    }
    // Small texts and texts without a line feed after the middle stay whole.
    EXPECT_EQ(splitAfterLineFeeds("a\nb", 2, 100), std::vector<std::string_view>{"a\nb"});
    const std::string longLine = "a\n" + std::string(5000, 'y');
    EXPECT_EQ(splitAfterLineFeeds(longLine, 4, 100), std::vector<std::string_view>{longLine});
}

// Every piece is asked, whichever thread takes it, and one that does not hold is enough.
TEST(AllPiecesHold, IsTrueOnlyWhenEveryPieceHolds) {
    // The failing piece sits first in one case and last in another, so its position must not
    // matter. The empty list counts as holding.
    const auto isShort = [](std::string_view piece) { return piece.size() < 3; };
    const struct {
        std::vector<std::string_view> pieces;
        bool all;
    } cases[] = {
        {{}, true},
        {{"a", "bb", "c", "dd"}, true},
        {{"long", "b", "c", "d"}, false},
        {{"a", "b", "c", "long"}, false},
    };
    for (const auto& c : cases)
        for (const unsigned threads : {1u, 4u})
            EXPECT_EQ(allPiecesHold(c.pieces, threads, isShort), c.all)
                << testing::PrintToString(c.pieces) << ", " << threads << " threads";
}

// Also copied in spans side by side: with minRangeBytes 0, spans of a few bytes each.
TEST(JoinInOrder, JoinsWithTheSeparatorAndEmptiesTheParts) {
    const std::string longPart(1000, 'x');
    const struct {
        std::vector<std::string> parts;
        std::string separator, joined;
    } cases[] = {
        {{"ab", "", "c"}, "\r\n", "ab\r\n\r\nc"},
        {{"", "abcdefgh", "ijk", "", "lmnopq"}, "", "abcdefghijklmnopq"},
        {{"a", longPart + "b", "c" + longPart}, "|", "a|" + longPart + "b|c" + longPart},
        {{"only"}, "\r\n", "only"},
        {{}, "\r\n", ""},
    };
    for (const Concurrency& concurrency :
         {Concurrency{1}, Concurrency::everyLine(2), Concurrency::everyLine(7)}) {
        for (const auto& c : cases) {
            // joinInOrder takes the parts by reference and empties them, so each case works on a
            // copy.
            std::vector<std::string> parts = c.parts;
            EXPECT_EQ(joinInOrder(parts, c.separator, concurrency), c.joined)
                << concurrency.threads << " threads";
            // Part 0 is left unchecked. Only the later parts must be empty afterwards.
            for (std::size_t k = 1; k < parts.size(); ++k) EXPECT_EQ(parts[k], "");
        }
    }
}

TEST(TransformLineRanges, JoinsTheTransformedRangesInOrder) {
    // The brackets show where each range begins and ends after the rejoin.
    const auto bracketed = [](std::string_view range) {
        std::string result = "[";
        result.append(range);
        result.push_back(']');
        return result;
    };
    struct Case {
        std::string text;
        Concurrency concurrency;
        std::string result;
    } cases[] = {
        {"", Concurrency::everyLine(2), "[]"},
        {"a\r\nb\r\n", Concurrency::everyLine(2), "[a]\r\n[b]\r\n[]"},
        {"a\rb\r\n\r\nc", Concurrency::everyLine(3), "[a\rb]\r\n[]\r\n[c]"},
        {"a\r\nb", {4, 100}, "[a\r\nb]"},  // too small to cut
        {"aaaa\r\nbbbb\r\ncccc", {3, 4}, "[aaaa]\r\n[bbbb]\r\n[cccc]"},
        {"aaaa\r\nbbbb\r\ncccc", {1, 4}, "[aaaa\r\nbbbb\r\ncccc]"},
    };
    // An empty text still yields one empty range, "[]". With {3, 4}, 16 bytes split into three
    // 4-byte lines, while one thread keeps the same text whole.
    for (const Case& c : cases)
        EXPECT_EQ(transformLineRanges(c.text, c.concurrency, bracketed), c.result)
            << testing::PrintToString(c.text) << ", " << c.concurrency.threads << " threads";
}

}  // namespace
}  // namespace lumetta::parallel
