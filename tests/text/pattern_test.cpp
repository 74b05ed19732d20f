/*
 * Tests the pattern engine through its four calls: compile, parsing a replacement against the
 * compiled group count, find from a position, and replaceAll over a range of the subject. Subjects
 * use CR LF line ends, Chinese text and invalid byte sequences. A helper turns every replaceAll
 * outcome and every failure into one string, so each case is a single comparison. The last test
 * cuts a text after each CR LF and checks that the joined parts equal the whole-text result unless
 * some part reports that it needs the whole text.
 */
#include "core/text/pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::text {
namespace {

// The pattern is compiled first because the replacement is parsed against its group count. For
// example, "$2" after "(a)" fails at parse, not at compile. A prefix on each error string makes a
// failure show which stage went wrong.
std::string replaceAll(std::string_view pattern, std::string_view replacement,
                       std::string_view subject) {
    PatternError error;
    const std::optional<Pattern> compiled = Pattern::compile(pattern, error);
    if (!compiled) return "compile error: " + error.message;
    const std::optional<Replacement> parsed =
        Replacement::parse(replacement, compiled->groupCount(), error);
    if (!parsed) return "replacement error: " + error.message;
    std::string out;
    std::string why;
    // The range 0 to subject.size() is the whole subject. If it returns NeedsWholeText anyway, the
    // helper's marker string fails the comparison.
    switch (compiled->replaceAll(subject, 0, subject.size(), *parsed, out, why)) {
        case Pattern::PartOutcome::Unchanged:
            return std::string(subject);
        case Pattern::PartOutcome::Replaced:
            return out;
        case Pattern::PartOutcome::NeedsWholeText:
            return "the whole text was no whole";
        case Pattern::PartOutcome::GaveUp:
            // Falls through to the return below, so the engine's reason ends up in the result.
            break;
    }
    return "gave up: " + why;
}

// For example, "x*" on "ax" gives "-a--": an empty match at 0, then "a" copied, then "x" matched
// at 1, then an empty match at the end.
TEST(Pattern, ReplacesEveryMatch) {
    const struct {
        const char* name;
        const char* pattern;
        const char* replacement;
        std::string subject;
        std::string expected;
    } cases[] = {
        {"groups", "(\\w+)@(\\w+)", "$2 at $1", "a@b, c@d", "b at a, d at c"},
        {"braced group and dollar", "(\\d)", "${1}0$$", "1x2", "10$x20$"},
        {"a group that took no part gives nothing", "(a)|(b)", "[$1$2]", "ab", "[a][b]"},
        {"two unbraced digits name a group", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", "$10|$1",
         "abcdefghij", "j|a"},
        {"empty matches, none twice at one place", "x*", "-", "ax", "-a--"},
        {"CR LF ends a line for ^ and $", "^(\\w+)$", "<$1>", "ab\r\ncd\r\n", "<ab>\r\n<cd>\r\n"},
        {"a lone LF or CR is no line end", "^.+$", "L", "a\nb\r\nc\rd", "L\r\nL"},
        {"dot stops at CR LF, not at a lone CR", "a.*", "_", "ab\rc\r\nad", "_\r\n_"},
        {"Unicode classes know Chinese and the full-width space", "\\w+\\s", "#",
         "\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x80x", "#x"},
        {"an invalid byte is a barrier no match crosses", "a.b", "X",
         "a\xF8\x80"
         "b acb",
         "a\xF8\x80"
         "b X"},
        {"an empty match never splits an invalid sequence", "", "|",
         "a\xF9\xBF"
         "b",
         "|a|\xF9\xBF|b|"},
        {"no match", "z", "y", "abc", "abc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replaceAll(c.pattern, c.replacement, c.subject), c.expected) << c.name;
}

TEST(Pattern, ReportsWhatCannotBeCompiled) {
    const struct {
        const char* pattern;
        const char* replacement;
        std::size_t offset;
    } cases[] = {
        {"(a", "", 2},    {"a)", "", 1},  {"[z-a]", "", 3}, {"\\C", "", 2},
        {"(a)", "$2", 0}, {"a", "x$", 1}, {"a", "${1", 0},  {"a", "$x", 0},
    };
    // Each case fails at exactly one stage. If the pattern compiles, the replacement must be
    // rejected, and error holds the offset from whichever stage failed: 2 for the end of "(a", 0
    // for "$2".
    for (const auto& c : cases) {
        PatternError error;
        std::optional<Pattern> compiled = Pattern::compile(c.pattern, error);
        if (compiled) {
            EXPECT_FALSE(Replacement::parse(c.replacement, compiled->groupCount(), error))
                << c.replacement;
        }
        EXPECT_FALSE(error.message.empty()) << c.pattern << " " << c.replacement;
        EXPECT_EQ(error.offset, c.offset) << c.pattern << " " << c.replacement;
    }
}

TEST(Pattern, GivesUpOnARunawayPatternInsteadOfHanging) {
    PatternError error;
    const std::optional<Pattern> runaway = Pattern::compile("(a+)+$", error);
    ASSERT_TRUE(runaway);
    const std::string subject = std::string(5000, 'a') + "b";
    Pattern::Match match;
    std::string why;
    // Nested "+" over 5000 a's followed by a b backtracks without bound. find must return GaveUp
    // with a reason naming a limit instead of running on.
    EXPECT_EQ(runaway->find(subject, 0, false, match, why), Pattern::Outcome::GaveUp);
    EXPECT_NE(why.find("limit"), std::string::npos) << why;
    EXPECT_EQ(replaceAll("(a+)+$", "", subject).rfind("gave up: ", 0), 0u);
}

TEST(Pattern, FindsFromAPosition) {
    PatternError error;
    const std::optional<Pattern> pattern = Pattern::compile("(b)|(c)", error);
    ASSERT_TRUE(pattern);
    Pattern::Match match;
    std::string why;
    ASSERT_EQ(pattern->find("abcb", 2, false, match, why), Pattern::Outcome::Found);
    // Index 0 is the whole match and index i is group i. Group 1 took no part, so its start and
    // end are both npos. From position 2, the "c" at 2..3 matches through group 2.
    EXPECT_EQ(match.starts, (std::vector<std::size_t>{2, std::string_view::npos, 2}));
    EXPECT_EQ(match.ends, (std::vector<std::size_t>{3, std::string_view::npos, 3}));
    // Position 4 is the end of "abcb", so nothing is left to match.
    EXPECT_EQ(pattern->find("abcb", 4, false, match, why), Pattern::Outcome::NotFound);
}

// Replacing a text part by part, each part ending after a line break, gives the whole text's
// result, or says that only the whole text can tell: when a match or a search may run across
// the end of a part, or the pattern anchors at where a search began.
TEST(Pattern, ReplacesPartByPartAsInTheWholeText) {
    // Holds blank lines, spaces before Q and a last part "7Q" with no line break, so parts end in
    // different ways.
    const std::string text = "ab\r\nQ x\r\n\r\nxQ\r\n  Q tail\r\nend.\r\n\r\n7Q";
    const struct {
        const char* pattern;
        const char* replacement;
        bool partsTell;
    } cases[] = {
        {"^\\h*Q[^\\r\\n]*$", "", true},
        {"Q", "[$0]", true},
        {"(?<=x)Q", "!", true},        // lookbehind into the line before is not needed here
        {"(?<=\\n)x", "X", true},      // looks behind into the line break before the part
        {"(?<=b\\r\\n)Q", "q", true},  // and into the part before
        // Matches that may start where a part ends are left to the next part.
        {"", "|", true},
        {"^", "|", true},
        {"x*", "-", true},
        {"$", "|", true},
        {"\\z", "END", true},
        {"\\.\\r\\n", ".", true},           // a part ends after its line break
        {"\\r\\n\\r\\n", "\\r\\n", false},  // runs across the end of a part
        {"\\n7", "7", false},
        {"Q(?=\\r\\n\\r\\n)", "q", false},  // looks ahead past the part
        {"\\GQ", "q", false},               // where a search began differs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        PatternError error;
        const std::optional<Pattern> pattern = Pattern::compile(c.pattern, error);
        ASSERT_TRUE(pattern) << error.message;
        const std::optional<Replacement> replacement =
            Replacement::parse(c.replacement, pattern->groupCount(), error);
        ASSERT_TRUE(replacement);
        std::string joined;
        bool partsTell = true;
        for (std::size_t from = 0; from < text.size();) {
            const std::size_t lineBreak = text.find("\r\n", from);
            // A part runs through its CR LF, or to the text's end when no CR LF remains.
            const std::size_t to = lineBreak == std::string::npos ? text.size() : lineBreak + 2;
            std::string part;
            std::string why;
            const Pattern::PartOutcome outcome =
                pattern->replaceAll(text, from, to, *replacement, part, why);
            ASSERT_NE(outcome, Pattern::PartOutcome::GaveUp) << why;
            // A single NeedsWholeText in any part means the parts cannot stand for the whole text.
            partsTell = partsTell && outcome != Pattern::PartOutcome::NeedsWholeText;
            joined +=
                outcome == Pattern::PartOutcome::Replaced ? part : text.substr(from, to - from);
            from = to;
        }
        EXPECT_EQ(partsTell, c.partsTell);
        // The comparison is only meaningful when every part could decide on its own.
        if (partsTell) {
            EXPECT_EQ(joined, replaceAll(c.pattern, c.replacement, text));
        }
    }
}

}  // namespace
}  // namespace lumetta::text
