/*
 * Tests isChapterHeading on GB18030 lines built with gb from UTF-8 literals. Accepted lines start
 * with a numbered 第…章-style marker, one of a set of fixed words, 番外 or 卷 with an optional number,
 * or Chapter with a number, optionally followed by a separator and a title. Rejected lines are
 * prose that begins with the same characters. ChapterHeadingMatcher applies either the built-in
 * rule or a user pattern, and chapterHeadingPatternError reports whether a pattern compiles.
 */
#include "core/engine/chapterheadings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/gbtext.h"

namespace lumetta::engine {
namespace {

using testsupport::gb;

// Full-width digits, letters and blanks, traditional forms and surrounding blanks are all
// accepted. A title may contain punctuation, and the whole line may be up to forty characters
// long.
TEST(ChapterHeadings, KnowsTheMarkersAndWhatMayFollowThem) {
    const char* const headings[] = {
        "第一章",
        "第一章 初入山门",
        "第十二章　风起",
        "第三百零五章：决战",
        "第两千章:终",
        "第〇卷、开篇",
        "第12回 夜探",
        "第１２节",
        "第 1 章 GNU/Linux 教程",
        "第三集",
        "第二部 归来",
        "第四篇",
        "第一幕",
        "序章",
        "序言",
        "楔子",
        "引子 雪夜",
        "前言",
        "尾声",
        "后记：写在最后",
        "终章 归途",
        "番外",
        "番外三 小师妹",
        "番外12",
        "外传 剑客",
        "卷一",
        "卷3 北上",
        "Chapter 3",
        "Chapter12: The Road",
        "CHAPTER 7",
        "Ｃｈａｐｔｅｒ　３",
        "  第一章 开端  ",
        "　　第五章 夜",
        "第一節 舊事",
        "後記",
        "尾聲",
        "第兩萬章",
        "第一章 一个标题里可以有标点，只要不以它结束",
        // Forty characters exactly.
        "第一章 一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六",
    };
    for (const char* heading : headings) EXPECT_TRUE(isChapterHeading(gb(heading))) << heading;
}

// Hard-wrapped prose often starts a line with the same characters.
TEST(ChapterHeadings, LeavesProseThatStartsLikeAHeading) {
    // Lines are rejected when the marker runs straight into more text, when the title ends in
    // sentence punctuation, or when the line is one character over forty. Chapter is rejected
    // without a digit, in lower case or as a plural. Lines are also rejected when the marker is
    // not at the start, or when the line is empty or blank.
    const char* const prose[] = {
        "第三节课下课后他",
        "尾声渐渐远去",
        "前言不搭后语的",
        "序言里写着",
        "楔子打进了木头里",
        "卷起袖子",
        "番外篇",
        "外传说他",
        "第一次见面",
        "第三章节",
        "第章",
        "第一",
        "第十章节奏很快",
        "第一章 这一章写完了。",
        "第一章 他问：为什么？",
        "第一章 他说！",
        "第一章 还没有结束，",
        "第一章 欲言又止…",
        "第一章 一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十一二三四五六七",
        "Chapters 3",
        "Chapter",
        "chapter 3",
        "Chapter three",
        "他读到第一章",
        "",
        "　　",
    };
    for (const char* line : prose) EXPECT_FALSE(isChapterHeading(gb(line))) << line;
}

// Characters, not bytes: a marker's bytes across two characters are no marker, and the
// length limit counts four-byte characters once.
TEST(ChapterHeadings, WorksOnCharacters) {
    // The marker's bytes occur here only across character boundaries, so a scan by whole
    // characters must reject the line.
    EXPECT_FALSE(isChapterHeading("\xB0\xB5\xDA\xD2\xBB\xD5\xC2"));  // 暗谝徽 and a stray C2
    std::string fourByteTitle = gb("第一章 ");
    // Each four-byte sequence counts as one character, so 4 + 36 = 40 characters pass and one more
    // fails, though the byte length is far above forty.
    for (int i = 0; i < 36; ++i) fourByteTitle += "\x81\x30\x86\x38";  // À, four bytes each
    EXPECT_TRUE(isChapterHeading(fourByteTitle));
    EXPECT_FALSE(isChapterHeading(fourByteTitle + "\x81\x30\x86\x38"));
}

// A matcher with no pattern uses the built-in rule. A pattern that fails to compile also leaves
// the matcher on the built-in rule. chapterHeadingPatternError gives a message for that pattern
// but nothing for an empty or valid one.
TEST(ChapterHeadings, TheUsersRuleAndItsFaults) {
    const ChapterHeadingMatcher builtIn;
    const ChapterHeadingMatcher own("^【.+】$");
    const ChapterHeadingMatcher broken("^【(");
    EXPECT_TRUE(builtIn(gb("第一章 开端")));
    EXPECT_FALSE(builtIn(gb("【卷一】")));
    EXPECT_TRUE(own(gb("【卷一】")));
    EXPECT_FALSE(own(gb("第一章 开端")));
    EXPECT_TRUE(broken(gb("第一章 开端")));

    EXPECT_EQ(chapterHeadingPatternError(""), std::nullopt);
    EXPECT_EQ(chapterHeadingPatternError("^【.+】$"), std::nullopt);
    EXPECT_NE(chapterHeadingPatternError("^【("), std::nullopt);
}

}  // namespace
}  // namespace lumetta::engine
