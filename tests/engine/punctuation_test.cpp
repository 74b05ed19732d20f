#include "core/engine/punctuation.h"

#include <gtest/gtest.h>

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
#include "support/gbtext.h"

namespace lumetta::engine {
namespace {

struct Case {
    std::string line, expected;
};

template <std::size_t N>
void expectRepaired(const Case (&cases)[N]) {
    for (const Case& c : cases) EXPECT_EQ(repairPunctuation(c.line), c.expected) << c.line;
}

TEST(RepairPunctuation, RunsOfDotsBecomeEllipses) {
    const Case cases[] = {
        {"\xD6\xD0......", "\xD6\xD0\xA1\xAD\xA1\xAD"},            // 中...... -> 中……
        {"\xD6\xD0.....", "\xD6\xD0\xA1\xAD\xA1\xAD"},             // 中..... -> 中……
        {"\xD6\xD0....", "\xD6\xD0\xA1\xAD"},                      // 中.... -> 中…
        {"\xD6\xD0...", "\xD6\xD0\xA1\xAD"},                       // 中... -> 中…
        {"\xD6\xD0..", "\xD6\xD0"},                                // 中.. -> 中
        {"\xD6\xD0.", "\xD6\xD0\xA1\xA3"},                         // 中. -> 中。
        {"\xD6\xD0.......", "\xD6\xD0\xA1\xAD\xA1\xAD"},           // seven dots -> 中……
        {"\xD6\xD0.........", "\xD6\xD0\xA1\xAD\xA1\xAD"},         // nine dots -> 中……
        {"\xD6\xD0\xA3\xAE", "\xD6\xD0\xA1\xA3"},                  // 中． -> 中。
        {"\xD6\xD0\xA3\xAE\xA3\xAE\xA3\xAE", "\xD6\xD0\xA1\xAD"},  // 中．．． -> 中…
        {"\xD6\xD0\xA1\xA3\xA1\xA3", "\xD6\xD0\xA1\xAD\xA1\xAD"},  // 中。。 -> 中……
        {"\xD6\xD0\xA1\xAD\xA1\xA3", "\xD6\xD0\xA1\xAD"},          // 中…。 -> 中…
        {"\xD6\xD0\xA1\xAD..", "\xD6\xD0\xA1\xAD\xA1\xAD"},        // 中….. -> 中……
        {"\xD6\xD0\xA1\xAD\xA1\xAD", "\xD6\xD0\xA1\xAD\xA1\xAD"},  // 中…… stays
        {"...\xD6\xD0", "\xA1\xAD\xD6\xD0"},                       // ...中 -> …中
        // A lone ． at the start or after ASCII: once hung the dot pass (found by fuzzing).
        {"\xA3\xAE", "."},
        {"x\xA3\xAE", "x."},
        // 埃甈 (B0 A3 AE 50) holds the bytes of ． (A3 AE) across its two characters.
        {"\xB0\xA3\xAE\x50", "\xB0\xA3\xAE\x50"},
    };
    expectRepaired(cases);
}

TEST(RepairPunctuation, EllipsisRunsShrinkToTwoForEveryLength) {
    // The rule: replace ……… by …… as long as there is one.
    for (int count = 0; count <= 20; ++count) {
        std::string line = "\xD6\xD0";  // 中
        for (int i = 0; i < count; ++i) line += "\xA1\xAD";
        line += "\xCE\xC4";  // 文
        std::string expected = line;
        while (text::find(expected, "\xA1\xAD\xA1\xAD\xA1\xAD") != -1)
            expected = text::replaceAll(expected, "\xA1\xAD\xA1\xAD\xA1\xAD", "\xA1\xAD\xA1\xAD");
        EXPECT_EQ(repairPunctuation(line), expected) << count << " ellipsis characters";
    }
}

TEST(RepairPunctuation, MarksConvertOnlyAfterFullWidthText) {
    const Case cases[] = {
        {"3.14", "3.14"},
        {"\xD6\xD0"
         "3.14",
         "\xD6\xD0"
         "3.14"},                        // 中3.14
        {"\xD6\xD0Mr.", "\xD6\xD0Mr."},  // 中Mr.
        {"one, two", "one, two"},
        {"\xD6\xD0,\xCE\xC4", "\xD6\xD0\xA3\xAC\xCE\xC4"},           // 中,文 -> 中，文
        {"\xD6\xD0?", "\xD6\xD0\xA3\xBF"},                           // 中? -> 中？
        {"\xD6\xD0:\xCE\xC4;", "\xD6\xD0\xA3\xBA\xCE\xC4\xA3\xBB"},  // 中:文; -> 中：文；
        {".\xD6\xD0", ".\xD6\xD0"},                                  // a mark at the start
        {",\xD6\xD0", ",\xD6\xD0"},
        {"\xD6\xD0 ,\xCE\xC4", "\xD6\xD0 ,\xCE\xC4"},                // after an ASCII space
        {"\xD6\xD0\xA1\xA1,\xCE\xC4", "\xD6\xD0\xA1\xA1,\xCE\xC4"},  // after a full-width space
        {"\xD6\xD0!!!", "\xD6\xD0\xA3\xA1\xA3\xA1\xA3\xA1"},         // 中!!! -> 中！！！
        {"\xD6\xD0?!", "\xD6\xD0\xA3\xBF\xA3\xA1"},                  // 中?! -> 中？！
        {"\xD6\xD0.,?", "\xD6\xD0\xA1\xA3\xA3\xAC\xA3\xBF"},         // 中.,? -> 中。，？
        {"\xD6\xD0,,,\xCE\xC4", "\xD6\xD0\xA3\xAC\xCE\xC4"},         // 中,,,文 -> 中，文
        {"\xD6\xD0\xA3\xAC\xA3\xAC,", "\xD6\xD0\xA3\xAC"},           // 中，，, -> 中，
        {"a,,b", "a,,b"},
        {"\xD6\xD0x,\xCE\xC4.", "\xD6\xD0x,\xCE\xC4\xA1\xA3"},  // 中x,文. -> 中x,文。
        // The trail byte 0x66 of 說 (D5 66) is no letter f.
        {"\xD5\x66.", "\xD5\x66\xA1\xA3"},
        {"\xD5\x66,x", "\xD5\x66\xA3\xACx"},
        // The digits inside a four-byte character are no number.
        {"\x81\x30\x81\x39.", "\x81\x30\x81\x39\xA1\xA3"},
        // A stray byte is no half-width text.
        {"\x80,", "\x80\xA3\xAC"},
    };
    expectRepaired(cases);
}

TEST(RepairPunctuation, ParenthesesAlwaysBecomeFullWidth) {
    const Case cases[] = {
        {"(x)", "\xA3\xA8x\xA3\xA9"},                                // （x）
        {"\xD6\xD0(\xCE\xC4)", "\xD6\xD0\xA3\xA8\xCE\xC4\xA3\xA9"},  // 中(文) -> 中（文）
        {")(", "\xA3\xA9\xA3\xA8"},
    };
    expectRepaired(cases);
}

TEST(RepairPunctuation, DoubledAngleBracketsBecomeBookTitleMarks) {
    const Case cases[] = {
        // 看<<书>>和<<文>> -> 看《书》和《文》
        {"\xBF\xB4<<\xCA\xE9>>\xBA\xCD<<\xCE\xC4>>",
         "\xBF\xB4\xA1\xB6\xCA\xE9\xA1\xB7\xBA\xCD\xA1\xB6\xCE\xC4\xA1\xB7"},
        {"<<\xCA\xE9>>", "\xA1\xB6\xCA\xE9\xA1\xB7"},  // at the start of the line
        {"<<<\xCA\xE9>>>", "<<<\xCA\xE9>>>"},          // runs of three are left alone
        {"<<<<", "<<<<"},
        {"a<b>c", "a<b>c"},
        {"<<x>>", "\xA1\xB6x\xA1\xB7"},
    };
    expectRepaired(cases);
}

// The marks that convert after Chinese text, in the order in which they are handled, with
// their full-width forms.
struct MarkForm {
    char mark;
    std::string fullWidth;
};

std::vector<MarkForm> convertedMarks() {
    using testsupport::gb;
    return {{'.', gb("。")}, {',', gb("，")}, {'?', gb("？")},
            {'!', gb("！")}, {':', gb("：")}, {';', gb("；")}};
}

TEST(RepairPunctuation, ConvertsTheMarksOfItsTableAndNoOtherAsciiCharacter) {
    const std::string zhong = "\xD6\xD0";  // 中
    const std::string wen = "\xCE\xC4";    // 文
    std::map<char, std::string> afterChinese = {{'(', testsupport::gb("（")},
                                                {')', testsupport::gb("）")}};
    const std::map<char, std::string> afterLatin = afterChinese;  // parentheses convert anywhere
    for (const MarkForm& form : convertedMarks()) afterChinese.emplace(form.mark, form.fullWidth);
    ASSERT_EQ(afterChinese.size(), 8u);
    for (char ascii = '!'; ascii <= '~'; ++ascii) {
        const std::string mark(1, ascii);
        const auto chinese = afterChinese.find(ascii);
        EXPECT_EQ(repairPunctuation(zhong + mark + wen),
                  zhong + (chinese == afterChinese.end() ? mark : chinese->second) + wen)
            << "after Chinese text: " << mark;
        const auto latin = afterLatin.find(ascii);
        EXPECT_EQ(repairPunctuation("a" + mark + wen),
                  "a" + (latin == afterLatin.end() ? mark : latin->second) + wen)
            << "after a letter: " << mark;
    }
}

TEST(RepairPunctuation, JudgesTheMarksInTheOrderOfItsTable) {
    // A mark handled earlier sees a later one in front of it still ASCII and stays; a mark
    // handled later sees an earlier one in front of it already converted, and converts.
    const std::string zhong = "\xD6\xD0";  // 中
    const std::vector<MarkForm> marks = convertedMarks();
    for (std::size_t earlier = 0; earlier < marks.size(); ++earlier) {
        for (std::size_t later = earlier + 1; later < marks.size(); ++later) {
            const MarkForm& first = marks[earlier];
            const MarkForm& second = marks[later];
            EXPECT_EQ(repairPunctuation(zhong + second.mark + first.mark),
                      zhong + second.fullWidth + first.mark)
                << second.mark << first.mark;
            EXPECT_EQ(repairPunctuation(zhong + first.mark + second.mark),
                      zhong + first.fullWidth + second.fullWidth)
                << first.mark << second.mark;
        }
    }
}

TEST(RepairPunctuation, LeavesHalfWidthTextAlone) {
    const Case cases[] = {
        {"", ""},
        {"Hello, world! How are you? Fine: thanks; bye.",
         "Hello, world! How are you? Fine: thanks; bye."},
        {"\xD6\xD0\xCE\xC4", "\xD6\xD0\xCE\xC4"},  // 中文
        {"\x80\xFF\x81", "\x80\xFF\x81"},          // stray bytes pass through
    };
    expectRepaired(cases);
}

TEST(RepairPunctuation, MarksAreJudgedKindByKind) {
    // Dots are judged first, with the other marks still ASCII; commas next, and their runs are
    // cut before the question marks are judged.
    const Case cases[] = {
        {"\xD6\xD0?.", "\xD6\xD0\xA3\xBF."},                 // 中?. -> 中？.
        {"\xD6\xD0.?", "\xD6\xD0\xA1\xA3\xA3\xBF"},          // 中.? -> 中。？
        {"\xD6\xD0;,", "\xD6\xD0\xA3\xBB,"},                 // 中;, -> 中；,
        {"\xD6\xD0\xA3\xAC,?", "\xD6\xD0\xA3\xAC\xA3\xBF"},  // 中，,? -> 中，？
        {"\xD6\xD0,\xA3\xAC?", "\xD6\xD0\xA3\xAC\xA3\xBF"},  // 中,，? -> 中，？
        {"\xA3\xAC..\xA3\xAC", "\xA3\xAC"},                  // ，..， -> ，
    };
    expectRepaired(cases);
}

TEST(RepairPunctuation, StrayLeadBytesTakeInWhatIsPutAfterThem) {
    // Each step sees the line as the steps before left it, and a stray lead byte joins the
    // first byte put after it into one character.
    const Case cases[] = {
        // After 81 A3 the bytes A1 61 make one character, so the second ! follows no letter.
        {"\x81!a!",
         "\x81\xA3\xA1"
         "a\xA3\xA1"},
        // The ellipsis made after 81 is no whole character, so the dot after it stays a dot,
        // which follows the stray byte AD.
        {"\x81....", "\x81\xA1\xAD\xA1\xA3"},
    };
    expectRepaired(cases);
}

// endsInHalfWidth the long way: the text is decoded from its start.
bool endsInHalfWidthByDecoding(std::string_view text) {
    return text.empty() || isTrailingNoiseChar(text.substr(text::lastCharStart(text)));
}

// The stage as its steps read, one after the other over the whole line, every search matching
// whole characters of the line as it stands then: slow, but plainly right.
std::string repairPunctuationStepByStep(std::string line) {
    const std::pair<std::string_view, std::string_view> replacements[] = {
        {"\xA3\xAE", "."},
        {"......", "\xA1\xAD\xA1\xAD"},
        {"...", "\xA1\xAD"},
        {"\xA1\xAD..", "\xA1\xAD\xA1\xAD"},
        {"\xA1\xAD.", "\xA1\xAD"},
        {"..", ""},
        {"\xA1\xA3\xA1\xA3", "\xA1\xAD\xA1\xAD"},
        {"\xA1\xAD\xA1\xA3", "\xA1\xAD"},
        {"(", "\xA3\xA8"},
        {")", "\xA3\xA9"},
    };
    for (const auto& [pattern, replacement] : replacements)
        line = text::replaceAll(line, pattern, replacement);
    while (text::find(line, "\xA1\xAD\xA1\xAD\xA1\xAD") != -1)
        line = text::replaceAll(line, "\xA1\xAD\xA1\xAD\xA1\xAD", "\xA1\xAD\xA1\xAD");
    const std::pair<char, std::string_view> marks[] = {
        {'.', "\xA1\xA3"}, {',', "\xA3\xAC"}, {'?', "\xA3\xBF"},
        {'!', "\xA3\xA1"}, {':', "\xA3\xBA"}, {';', "\xA3\xBB"},
    };
    for (const auto& [mark, fullWidth] : marks) {
        for (std::size_t at = line.find(mark); at != std::string::npos;) {
            if (endsInHalfWidthByDecoding(std::string_view(line).substr(0, at))) {
                at = line.find(mark, at + 1);
            } else {
                line.replace(at, 1, fullWidth);
                at = line.find(mark, at + fullWidth.size());
            }
        }
        while (mark == ',' && text::find(line, "\xA3\xAC\xA3\xAC") != -1)
            line = text::replaceAll(line, "\xA3\xAC\xA3\xAC", "\xA3\xAC");
    }
    const std::pair<std::string_view, std::string_view> titles[] = {{"<<", "\xA1\xB6"},
                                                                    {">>", "\xA1\xB7"}};
    for (const auto& [pair, title] : titles) {
        for (std::size_t at = line.find(pair); at != std::string::npos;) {
            const bool touched = (at > 0 && line[at - 1] == pair[0]) ||
                                 (at + 2 < line.size() && line[at + 2] == pair[0]);
            if (touched) {
                at = line.find(pair, at + 1);
            } else {
                line.replace(at, 2, title);
                at = line.find(pair, at + title.size());
            }
        }
    }
    return line;
}

TEST(RepairPunctuation, AgreesWithTheStepsOneAfterTheOther) {
    struct Alphabet {
        std::vector<std::string_view> pieces;
        std::size_t maxPieces;
    };
    const Alphabet alphabets[] = {
        // The marks, the characters around them, a stray lead byte and DEL, the two bytes of
        // ． apart, and a four-byte character: … 。 ， “ ” ‘ ’ ＂ ＇ 中 　 ．
        {{".",        "\xA1\xAD", "\xA1\xA3", ",",
          "\xA3\xAC", "(",        ")",        "<",
          ">",        "?",        "!",        ":",
          ";",        "'",        "\"",       "\xA1\xB0",
          "\xA1\xB1", "\xA1\xAE", "\xA1\xAF", "\xA3\xA2",
          "\xA3\xA7", "a",        " ",        "\xD6\xD0",
          "\xA1\xA1", "\x81",     "\x7F",     "\xA3\xAE",
          "0",        "\xA3",     "\xAE",     "\x81\x30\x81\x30"},
         24},
        // Longer lines without ASCII marks, as the widening leaves them, where the runs of
        // ， … 。 and the ． are told from pairs of bytes alone, also apart and across
        // characters: … 。 ， ． ！ 中 　 “
        {{"\xA1\xAD", "\xA1\xA3", "\xA3\xAC", "\xA3\xAE", "\xA3\xA1", "\xD6\xD0", "\xA1\xA1",
          "\xA1\xB0", "\x81", "\xA3", "\xAD", "\xAC", "\xA1", "\xAE", "\x7F", "\x81\x30\x81\x30",
          "a", "\t"},
         40},
    };
    for (const Alphabet& alphabet : alphabets) {
        for (unsigned seed = 0; seed < 20000; ++seed) {
            std::mt19937 random(seed);
            std::string line;
            for (std::size_t length = random() % alphabet.maxPieces; length > 0; --length)
                line += alphabet.pieces[random() % alphabet.pieces.size()];
            ASSERT_EQ(repairPunctuation(line), repairPunctuationStepByStep(line))
                << "seed " << seed;
        }
    }
}

TEST(RepairPunctuation, LongLineInOnePass) {
    // 中文,句子. repeated over about 2 MB in one line: every mark follows Chinese text.
    constexpr int kUnits = 200'000;
    std::string line;
    std::string expected;
    for (int i = 0; i < kUnits; ++i) {
        line += "\xD6\xD0\xCE\xC4,\xBE\xE4\xD7\xD3.";
        expected += "\xD6\xD0\xCE\xC4\xA3\xAC\xBE\xE4\xD7\xD3\xA1\xA3";
    }
    const std::string repaired = repairPunctuation(line);
    EXPECT_EQ(repaired.size(), expected.size());
    EXPECT_TRUE(repaired == expected);
}

}  // namespace
}  // namespace lumetta::engine
