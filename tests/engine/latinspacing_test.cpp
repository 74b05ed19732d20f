/*
 * Tests isChineseCharacter, which decides the Chinese side over the ideograph areas of GB18030,
 * and spaceChineseAndLatin, which puts one space where a Chinese character meets an ASCII letter
 * or digit. The stage is checked alone, inside typesetText behind the width, punctuation and
 * joining stages, and against spacedCharByChar, a slow character-by-character reference, on random
 * text. Every result must come back unchanged from a second run.
 */
#include "core/engine/latinspacing.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/engine/enginestate.h"
#include "core/engine/typeset.h"
#include "core/text/gb18030.h"

namespace lumetta::engine {
namespace {

const std::string kZhong = "\xD6\xD0";         // 中
const std::string kWen = "\xCE\xC4";           // 文
const std::string kComma = "\xA3\xAC";         // ，
const std::string kStop = "\xA1\xA3";          // 。
const std::string kIdeoSpace = "\xA1\xA1";     // full-width space
const std::string kFullA = "\xA3\xC1";         // Ａ
const std::string kFullOne = "\xA3\xB1";       // １
// Its trail byte 0x66 equals ASCII 'f', so a scan over bytes rather than characters would find a
// Latin letter inside a Chinese one.
const std::string kTrailF = "\xD5\x66";        // a traditional character whose trail byte is "f"
const std::string kExtA = "\x81\x39\xEE\x39";  // U+3400
const std::string kKana = "\xA4\xA2";          // あ

// Each area is probed at its last character and at the first one past it, in two-byte and
// four-byte forms.
TEST(IsChineseCharacter, CoversTheIdeographAreasOfGb18030) {
    const struct {
        std::string character;
        bool chinese;
    } cases[] = {
        {"\xB0\xA1", true},  // 啊, first of GB2312
        {"\xF7\xFE", true},  // last of GB2312 level 2
        {"\x81\x40", true},  // first GBK addition
        {"\xA0\xFE", true},
        {"\xAA\x40", true},
        {"\xFE\xA0", true},
        {kTrailF, true},
        {"\xB0\xA0", true},   // GBK addition under a GB2312 lead byte
        {"\xFE\xA1", false},  // private use
        {"\xA1\xA1", false},
        {kStop, false},
        {kComma, false},
        {kFullA, false},
        {kKana, false},
        {kExtA, true},
        {"\x82\x35\x88\x38", true},   // U+4DBF, the last of Extension A
        {"\x82\x35\x88\x39", false},  // U+4DC0, a hexagram
        {"\x82\x35\x8F\x33", true},   // U+9FA6
        {"\x82\x35\x98\x32", true},   // U+9FFF
        {"\x82\x35\x98\x33", false},  // U+A000, Yi
        {"\x81\x30\x81\x30", false},  // U+0080
        {"\x95\x32\x82\x36", true},   // U+20000
        {"\x9F\x36\x85\x37", true},   // U+3FFFF
        {"\x9F\x36\x85\x38", false},  // U+40000
        {"a", false},
        {"\x81", false},  // a lead byte without its trail
    };
    // PrintToString shows the bytes escaped, because the raw characters print unreadably.
    for (const auto& c : cases)
        EXPECT_EQ(isChineseCharacter(c.character), c.chinese)
            << testing::PrintToString(c.character);
}

TEST(SpaceChineseAndLatin, PutsOneSpaceWhereChineseMeetsLatin) {
    const struct {
        const char* name;
        std::string input;
        std::string expected;
    } cases[] = {
        {"both orders", kZhong + "abc" + kWen, kZhong + " abc " + kWen},
        {"digits", "2" + kZhong + "1", "2 " + kZhong + " 1"},
        {"text starts and ends in Latin", "iPhone" + kZhong, "iPhone " + kZhong},
        {"a space already there is kept, not doubled", kZhong + " abc  " + kWen,
         kZhong + " abc  " + kWen},
        {"a full-width space counts as a space", kZhong + kIdeoSpace + "abc",
         kZhong + kIdeoSpace + "abc"},
        {"nothing next to ASCII punctuation", kZhong + "(abc)" + kWen + "\"x\"",
         kZhong + "(abc)" + kWen + "\"x\""},
        {"nothing next to Chinese punctuation", kZhong + kComma + "abc" + kStop,
         kZhong + kComma + "abc" + kStop},
        {"only the letter side of a run", kZhong + "a." + kWen + "-c-" + kZhong + "b.c",
         kZhong + " a." + kWen + "-c-" + kZhong + " b.c"},
        {"a URL and what goes on after it", kZhong + "https://zh.example.org/wiki/" + kWen + "x",
         kZhong + "https://zh.example.org/wiki/" + kWen + " x"},
        {"an e-mail address", kZhong + "li@example.cn" + kWen, kZhong + "li@example.cn" + kWen},
        {"file paths", kZhong + "C:\\dir" + kWen + "usr/bin" + kZhong,
         kZhong + "C:\\dir" + kWen + "usr/bin" + kZhong},
        {"full-width letters and digits are no Latin", kZhong + kFullA + kFullOne + kWen,
         kZhong + kFullA + kFullOne + kWen},
        {"a trail byte that looks like a letter", kTrailF + kTrailF + "x" + kTrailF,
         kTrailF + kTrailF + " x " + kTrailF},
        {"four-byte ideographs", kExtA + "a", kExtA + " a"},
        {"kana is not Chinese", kKana + "a", kKana + "a"},
        {"a line break separates", kZhong + "\r\nabc\r\n" + kWen, kZhong + "\r\nabc\r\n" + kWen},
        {"stray bytes separate", kZhong + "\x80" + "a\xFF" + kWen,
         kZhong + "\x80" + "a\xFF" + kWen},
        {"a tab separates", kZhong + "\ta", kZhong + "\ta"},
        {"the empty text", "", ""},
    };
    for (const auto& c : cases) {
        const std::string once = spaceChineseAndLatin(c.input);
        EXPECT_EQ(once, c.expected) << c.name;
        // A second run must add nothing, which holds only if a space already standing between the
        // two sides stops another from being added.
        EXPECT_EQ(spaceChineseAndLatin(once), once) << c.name << " (run twice)";
    }
}

// The stage in the engine: after the line stages, so that the width conversion decides which
// letters are Latin, and after rejoining, whose joins make new neighbours.
TEST(SpaceChineseAndLatin, RunsAfterTheStagesThatMakeNeighbours) {
    // Each variant turns spacing on together with one other stage, so any difference in a result
    // comes from that stage's output.
    TypesetOptions plain;
    plain.spaceBetweenChineseAndLatin = true;
    TypesetOptions toFull = plain;
    toFull.halfToFullWidth = true;
    TypesetOptions toHalf = plain;
    toHalf.fullToHalfWidth = true;
    TypesetOptions punctuation = plain;
    punctuation.fixPunctuation = true;
    TypesetOptions joined = plain;
    joined.joinBrokenLines = true;

    const struct {
        const char* name;
        TypesetOptions options;
        std::string input;
        std::string expected;
    } cases[] = {
        {"letters made full-width get no space", toFull, kZhong + "ab",
         kZhong + "\xA3\xE1\xA3\xE2"},
        {"full-width letters made ASCII do", toHalf, kZhong + kFullA + "1", kZhong + " A1"},
        {"repaired punctuation gets none", punctuation, kZhong + ",abc", kZhong + kComma + "abc"},
        {"a join brings Chinese and Latin together", joined, kZhong + "\r\nabc" + kWen,
         kZhong + " abc " + kWen},
    };
    for (const auto& c : cases) {
        EngineState state;
        SilentProgress progress;
        // The second call reuses the same state and progress, so it checks that typesetting the
        // result again changes nothing.
        const std::string once = typesetText(c.input, c.options, state, progress);
        EXPECT_EQ(once, c.expected) << c.name;
        EXPECT_EQ(typesetText(once, c.options, state, progress), once) << c.name << " (again)";
    }
}

// The stage as its rule reads, character by character: the reference for the randomized test.
std::string spacedCharByChar(std::string_view text) {
    // Only bytes 0x21 to 0x7E count, so spaces, control bytes and every byte of 0x80 and up start
    // a character that is copied whole.
    const auto printable = [](char c) { return c > ' ' && c < '\x7F'; };
    const auto latin = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    std::string result;
    bool afterChinese = false;
    for (std::size_t pos = 0; pos < text.size();) {
        if (!printable(text[pos])) {
            // charLength keeps a multibyte character together, so ASCII-looking trail bytes such
            // as the 0x39 of a four-byte character never start a run; afterChinese then says
            // whether that character was Chinese, and a space or line break clears it.
            const std::size_t length = text::charLength(text, pos);
            afterChinese = isChineseCharacter(text.substr(pos, length));
            result.append(text.substr(pos, length));
            pos += length;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && printable(text[end])) ++end;
        const std::string_view run = text.substr(pos, end - pos);
        // A run holding "://", '@', '/' or '\\' is treated as an address or path and gets no space
        // on either side.
        const bool address = run.find("://") != std::string_view::npos ||
                             run.find_first_of("@/\\") != std::string_view::npos;
        // The space goes in front only if a Chinese character came just before and the run opens
        // with a letter or digit; in 中(abc) the run opens with '(' and nothing is added.
        if (!address && afterChinese && latin(run.front())) result += ' ';
        result.append(run);
        // Traced for 中abc文: 中 sets afterChinese, the run "abc" becomes " abc", it ends in a letter
        // and 文 follows, so the result is "中 abc 文".
        if (!address && latin(run.back()) && end < text.size() &&
            isChineseCharacter(text.substr(end)))
            result += ' ';
        // A run always ends in an ASCII byte, so the character after it is never preceded by
        // Chinese.
        afterChinese = false;
        pos = end;
    }
    return result;
}

// Random mixes of Chinese, other two- and four-byte characters, ASCII words, addresses,
// spaces, line breaks and stray bytes: the stage gives what the reference gives.
TEST(SpaceChineseAndLatin, AgreesWithTheReferenceOnRandomText) {
    // Lone lead bytes such as "\xD6" can join with the next piece into one character, and the
    // address pieces exercise the no-space rule.
    const std::string pieces[] = {"\xD6\xD0",
                                  "\xCE\xC4",
                                  "\x81\x40",
                                  "\xA3\xAC",
                                  "\xA1\xA1",
                                  "\x81\x39\xEE\x39",
                                  "\x81\x30\x86\x38",
                                  "abc",
                                  "7",
                                  "x",
                                  " ",
                                  "\r\n",
                                  "a/b",
                                  "me@x.cn",
                                  "http://x.cn",
                                  ",",
                                  "\xFF",
                                  "\xD6",
                                  "\x80"};
    // A fixed seed makes a failing round reproducible from the round number that the failure
    // message reports.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Each text has 0 to 12 pieces, so empty texts are among those tested.
        for (int i = length(random); i > 0; --i) text += pieces[pick(random)];
        ASSERT_EQ(spaceChineseAndLatin(text), spacedCharByChar(text)) << round;
    }
}

}  // namespace
}  // namespace lumetta::engine
