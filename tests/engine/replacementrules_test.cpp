/*
 * Tests that a replacement-rules text parses into ordered rules plus numbered problems, and that
 * applyReplacementRules runs those rules on GB18030 text. Each test first calls
 * ReplacementRules::parse, which yields rules() and problems(). It then calls
 * applyReplacementRules, which appends any problems found while running the rules to a
 * caller-owned vector. The rules themselves are UTF-8, while the engine text is GB18030 on both
 * input and output.
 */
#include "core/engine/replacementrules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text/codec.h"

namespace lumetta::engine {
namespace {

// GB18030 and UTF-8 forms of the same characters.
const std::string kZhong = "\xD6\xD0";  // 中
const std::string kWen = "\xCE\xC4";    // 文
const std::string kZhongUtf8 = "\xE4\xB8\xAD";
const std::string kWenUtf8 = "\xE6\x96\x87";

// Turns problems into their describe() strings, so that whole lists compare with EXPECT_EQ and
// print readably on failure; an empty result means no problems.
std::vector<std::string> described(const std::vector<RuleProblem>& problems) {
    std::vector<std::string> lines;
    for (const RuleProblem& problem : problems) lines.push_back(problem.describe());
    return lines;
}

TEST(ReplacementRules, ParsesRulesAndReportsBadLinesByNumber) {
    const ReplacementRules rules = ReplacementRules::parse(
        "\xEF\xBB\xBF# a comment => not a rule\r\n"  // 1
        "\r\n"                                       // 2
        "   \n"                                      // 3
        "plain => text\n"                            // 4
        "a \\=> b => c \\=> d\n"                     // 5
        "re:(\\d+) => <$1>\n"                        // 6
        "no separator here\n"                        // 7
        "re:(unclosed => x\n"                        // 8
        "re:(a) => $2\n"                             // 9
        " => nothing to find\n"                      // 10
        "one => two => three\n"                      // 11
        "delete me =>\n"                             // 12
        "bad \xFF utf-8 => x\n"                      // 13
        "re:x* => \n"                                // 14
        "  # indented => is a rule\n"                // 15
        "last => line");                             // 16

    std::vector<std::string> parsed;
    // Each rule keeps its source line number, and the re: prefix becomes the regex flag rather
    // than staying in find.
    for (const ReplacementRule& rule : rules.rules())
        parsed.push_back(std::to_string(rule.lineNumber) + (rule.regex ? " re " : " lit ") + "[" +
                         rule.find + "][" + rule.replace + "]");
    EXPECT_EQ(parsed, (std::vector<std::string>{
                          "4 lit [plain][text]",
                          "5 lit [a => b][c => d]",
                          "6 re [(\\d+)][<$1>]",
                          "12 lit [delete me][]",
                          "14 re [x*][]",
                          "15 lit [  # indented][is a rule]",
                          "16 lit [last][line]",
                      }));

    const std::vector<std::string> problems = described(rules.problems());
    // Problems come in line order, one per rejected line: no separator, a regex that does not
    // compile, a missing group, an empty find, two separators, and invalid UTF-8.
    const std::size_t expectedLines[] = {7, 8, 9, 10, 11, 13};
    ASSERT_EQ(problems.size(), std::size(expectedLines));
    // rfind(prefix, 0) == 0 checks that the description starts with "line N: ".
    for (std::size_t i = 0; i < problems.size(); ++i)
        EXPECT_EQ(problems[i].rfind("line " + std::to_string(expectedLines[i]) + ": ", 0), 0u)
            << problems[i];
    EXPECT_NE(problems[1].find("does not compile at byte 10"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("no group 2"), std::string::npos) << problems[2];
}

// Parses rulesFile and fails on any parse problem, then applies the rules. With problemsOut null,
// problems from applying also fail the test; otherwise they are handed back for the caller to
// check.
std::string applyRules(std::string_view rulesFile, std::string_view engineText,
                       std::vector<RuleProblem>* problemsOut = nullptr) {
    const ReplacementRules rules = ReplacementRules::parse(rulesFile);
    EXPECT_EQ(described(rules.problems()), std::vector<std::string>{}) << rulesFile;
    std::vector<RuleProblem> problems;
    std::string result = applyReplacementRules(engineText, rules, problems);
    if (problemsOut) {
        *problemsOut = problems;
    } else {
        EXPECT_EQ(described(problems), std::vector<std::string>{}) << rulesFile;
    }
    return result;
}

// Rules are written in UTF-8 while inputs and expectations are GB18030, so matching happens on
// converted text and the result is converted back.
TEST(ReplacementRules, AppliesInOrderOnTheTextAsUtf8) {
    const struct {
        const char* name;
        std::string rules;
        std::string input;
        std::string expected;
    } cases[] = {
        {"literal, every occurrence", kZhongUtf8 + " => " + kWenUtf8, kZhong + "a" + kZhong,
         kWen + "a" + kWen},
        {"literal dollars and backslashes are literal", "$1\\n => \\t$$", "x$1\\ny", "x\\t$$y"},
        {"rules apply in order, each on the last one's result", "a => b\nb => c", "ab", "cc"},
        {"a regex with groups", "re:(\\w)(\\d) => $2$1", "a1 b2", "1a 2b"},
        {"a Chinese character class", "re:[" + kZhongUtf8 + kWenUtf8 + "]+ => <$0>",
         "x" + kZhong + kWen + "y", "x<" + kZhong + kWen + ">y"},
        {"multi-line anchors with CR LF", "re:^\\s*www\\.\\S+$\\r\\n => ",
         kZhong + "\r\nwww.site.com\r\n" + kWen + "\r\n  www.x.cn",
         kZhong + "\r\n" + kWen + "\r\n  www.x.cn"},
        {"a rule may join lines", "re:(\\w)\\r\\n(\\w) => $1$2", "ab\r\ncd", "abcd"},
        {"a literal never matches inside a character", "f => x", kZhong + "\xD5\x66" + "f",
         kZhong + "\xD5\x66" + "x"},
        {"stray bytes survive and are barriers", "re:a.b => X\nre:x* => -",
         "a\x80"
         "b\xFF" +
             kZhong + "\x81",
         "-a-\x80-b-\xFF-" + kZhong + "-\x81-"},
        {"a stray byte never matches a negated class", "re:[^a] => _", "\x80\xFE", "\x80\xFE"},
        {"a four-byte character", "re:\\x{20000} => " + kZhongUtf8, "\x95\x32\x82\x36", kZhong},
        {"deleting", "junk =>", "ajunkb", "ab"},
        {"no rules", "# only a comment", "\x80x", "\x80x"},
    };
    // The stray-byte case shows that "a.b" cannot match across \x80. It also shows that "x*"
    // matches the empty string at every boundary, so "-" lands between each character and each
    // stray byte, which are all kept.
    for (const auto& c : cases) EXPECT_EQ(applyRules(c.rules, c.input), c.expected) << c.name;
}

TEST(ReplacementRules, SkipsARunawayPatternAndReportsItOnce) {
    const std::string rules = "a => A\nre:(a+)+$ => x\nb => B";
    const std::string input = "c" + std::string(3000, 'a') + "b\r\n" + kZhong;
    std::vector<RuleProblem> problems;
    const std::string expected = "c" + std::string(3000, 'A') + "B\r\n" + kZhong;
    // The runaway rule comes after "a => A", so it sees no a's: put it first to make it run.
    EXPECT_EQ(applyRules("re:(a+)+$ => x\n" + rules, input, &problems), expected);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].lineNumber, 1u);
    EXPECT_NE(problems[0].reason.find("limit"), std::string::npos) << problems[0].reason;

    const ReplacementRules parsed = ReplacementRules::parse("re:(a+)+$ => x");
    // The problems vector is reused from the run above; an equal problem is not appended again, so
    // repeated runs do not pile up duplicates.
    applyReplacementRules(input, parsed, problems);
    EXPECT_EQ(problems.size(), 1u) << "the same problem again is not added";
}

TEST(ReplacementRules, TheSampleFileParsesAndCleansATypicalPage) {
    // Read in binary so that parse sees the file's bytes as they are, CR LF and any BOM included.
    std::ifstream file(LUMETTA_SAMPLE_RULES, std::ios::binary);
    ASSERT_TRUE(file) << LUMETTA_SAMPLE_RULES;
    std::stringstream contents;
    contents << file.rdbuf();
    const ReplacementRules rules = ReplacementRules::parse(contents.str());
    EXPECT_EQ(described(rules.problems()), std::vector<std::string>{});

    const std::string page =
        "第一章 雨\r\n"
        "一秒记住【某某小说网 www.example.com】，精彩小说无弹窗免费阅读！那天下起了小雨。\r\n"
        "手机用户请访问m.example.com\r\n"
        "他说：&nbsp;随便看。\r\n"
        "本章未完，请点击下一页继续阅读\r\n"
        "（未完待续）";
    std::vector<RuleProblem> problems;
    // The expected page keeps the chapter line and the story text, drops the site notices and
    // "&nbsp;", and leaves an empty line wherever a whole line was removed.
    EXPECT_EQ(
        text::gb18030ToUtf8(applyReplacementRules(text::utf8ToGb18030(page), rules, problems)),
        "第一章 雨\r\n"
        "那天下起了小雨。\r\n"
        "\r\n"
        "他说：随便看。\r\n"
        "\r\n");
    EXPECT_EQ(described(problems), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumetta::engine
