#include "core/tools/statistics.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/text/textprimitives.h"
#include "core/text/widthforms.h"
#include "support/characters.h"

namespace lumetta::tools {

void PrintTo(const TextStatistics& s, std::ostream* out) {
    *out << "{size " << s.byteLength << ", chinese " << s.chineseChars << ", nonChinese "
         << s.nonChineseChars << ", fullWidth " << s.fullWidthChars << ", total " << s.totalChars
         << ", lines " << s.lines << "}";
}

namespace {

TEST(TextStatistics, ReportsTheExampleInSixLines) {
    // ab\r\n中
    EXPECT_EQ(statisticsReport(countTextStatistics("ab\r\n\xD6\xD0")),
              "文本大小:6 字节\r\n中文字数:1 个\r\n非中文字数:2 个\r\n全角字数:2 个\r\n"
              "总字数:3 个\r\n段落数:2 行");
}

TEST(TextStatistics, CountsEachKindOfCharacter) {
    struct Case {
        std::string text;
        TextStatistics expected;  // size, chinese, nonChinese, fullWidth, total, lines
    } cases[] = {
        {"", {0, 0, 0, 0, 0, 0}},
        {"ab\r\n\xD6\xD0", {6, 1, 2, 2, 3, 2}},
        {"\t", {1, 0, 1, 0, 1, 1}},  // a TAB is one non-Chinese character
        {"\xD6\xD0\t", {3, 1, 1, 1, 2, 1}},
        {" ", {1, 0, 1, 0, 1, 1}},
        {"\xA1\xA1", {2, 0, 0, 1, 0, 1}},          // the full-width space: full-width only
        {"\xA3\xC1\xA3\xB1", {4, 0, 0, 2, 0, 1}},  // Ａ１
        {"\xA1\xA3\xA3\xA4", {4, 2, 0, 2, 2, 1}},  // 。￥ have no ASCII partner
        {"\x9D\x68", {2, 1, 0, 1, 1, 1}},          // 漢, its second byte "h"
        {"\r\n", {2, 0, 0, 1, 0, 2}},
        {"a\r\n\r\nb\r\n", {8, 0, 2, 3, 2, 4}},  // empty pieces count as lines
        // A four-byte character counts as one character; its digits are not ASCII digits.
        {"\x81\x30\x81\x30", {4, 1, 0, 1, 1, 1}},
        {"\x95\x32\x82\x36"
         "1",
         {5, 1, 1, 1, 2, 1}},
        // Single bytes that no conversion changes count in the size only.
        {"a\rb", {3, 0, 2, 0, 2, 1}},
        {"\xD6\xD0\r\r", {4, 1, 0, 1, 1, 1}},
        {"\x1B[1m\xD6\xD0", {6, 1, 3, 1, 4, 1}},   // an escape sequence before 中
        {"\x80\xD6\xD0\xD6", {4, 1, 0, 1, 1, 1}},  // stray bytes around 中
    };
    for (const Case& c : cases) EXPECT_EQ(countTextStatistics(c.text), c.expected) << c.text;
}

// Every single character in the class the rule gives it: an ASCII character with a
// full-width partner (and the TAB) is non-Chinese; a full-width partner is full-width only;
// every other double-byte character is Chinese and full-width; a byte that no conversion
// changes counts in the size alone.
TEST(TextStatistics, CountsEachCharacterInItsClass) {
    // size, chinese, nonChinese, fullWidth, total, lines
    const TextStatistics ascii{1, 0, 1, 0, 1, 1};
    const TextStatistics fullWidthForm{2, 0, 0, 1, 0, 1};
    const TextStatistics chinese{2, 1, 0, 1, 1, 1};
    const TextStatistics sizeOnly{1, 0, 0, 0, 0, 1};

    std::set<std::string> fullWidthForms;
    for (const auto& pair : testsupport::widthPairs()) fullWidthForms.insert(pair.fullWidth);
    ASSERT_EQ(fullWidthForms.size(), 95u);
    for (int byte = 0x00; byte <= 0xFF; ++byte) {
        const bool widens = (byte >= 0x20 && byte <= 0x7E) || byte == '\t';
        EXPECT_EQ(countTextStatistics(std::string(1, static_cast<char>(byte))),
                  widens ? ascii : sizeOnly)
            << byte;
    }
    std::vector<std::string> doubleByte = testsupport::symbolRowCharacters();
    doubleByte.insert(doubleByte.end(), {"\xD6\xD0", "\x9D\x68", "\xD5\x66", "\xA8\x44"});
    for (const std::string& character : doubleByte) {
        EXPECT_EQ(countTextStatistics(character),
                  fullWidthForms.contains(character) ? fullWidthForm : chinese)
            << character;
    }
}

// The counts as the byte-length formulas define them, on the converted texts themselves.
TextStatistics byFormulas(const std::string& text) {
    const std::string t1 = text::replaceAll(text, "\t", "a");
    const std::string t2 = text::replaceAll(t1, "\r\n", "");
    TextStatistics s;
    s.byteLength = text.size();
    s.nonChineseChars = text::fullWidthForms(t1).size() - t1.size();
    s.chineseChars = (2 * text::halfWidthForms(t2).size() - text::fullWidthForms(t2).size()) / 2;
    s.fullWidthChars = (s.byteLength - s.nonChineseChars) / 2;
    s.totalChars = s.nonChineseChars + s.chineseChars;
    s.lines = text::LineSplitter::countLines(t1);
    return s;
}

TEST(TextStatistics, AgreesWithTheFormulasOnGbkText) {
    const std::string pieces[] = {
        "a",        "Z",        "0",        " ",        "[",        "\t",
        "\r\n",     "\xD6\xD0", "\xA1\xA3", "\xA1\xA1", "\xA3\xC1", "\xA3\xA4",
        "\xA1\xE7", "\x9D\x68", "\x8B\x5B", "\xD5\x66", "\xA3\xB1",
    };
    std::mt19937 random(17);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int length = round % 40;
        for (int i = 0; i < length; ++i) text += pieces[pick(random)];
        EXPECT_EQ(countTextStatistics(text), byFormulas(text)) << text;
    }
}

}  // namespace
}  // namespace lumetta::tools
