#pragma once
// Replacement rules: the user's own clean-up of a text before it is typeset, read from
// rules.txt (the reading of the file is the caller's; the engine only gets the parsed rules).
//
// The rules file is UTF-8 (a byte-order mark is allowed), one rule a line:
//   FIND => REPLACE        replaces every FIND by REPLACE, both literal text
//   re:PATTERN => REPLACE  replaces every match of the regular expression PATTERN (see
//                          text/pattern.h); REPLACE may hold $1 ... $99, ${N} and $$
// The separator is the first " => "; a literal " => " inside a rule is written " \=> ". A line
// that ends in " =>" deletes what it finds. Lines that start with '#' and blank lines are
// skipped. A line that cannot be parsed, a pattern that does not compile and a replacement
// that names a group the pattern lacks are reported with their line number and skipped; the
// other rules still apply.
//
// The rules apply in file order to the whole text. The engine text is GB18030; the rules see
// it as UTF-8. A byte that is no valid GB18030 character (kept by the engine as it came) is
// carried through as a two-byte sequence that is no valid UTF-8, 0xF8 + (byte >> 6) then
// 0x80 + (byte & 0x3F): nothing matches it, no match crosses it, and it becomes the same byte
// again afterwards. So a rule sees such a byte as a barrier and never changes it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parallel/concurrency.h"
#include "core/text/pattern.h"

namespace lumetta::engine {

// What went wrong with the rule on line `lineNumber` (from 1) of the rules file.
struct RuleProblem {
    std::size_t lineNumber = 0;
    std::string reason;

    // "line N: reason"
    std::string describe() const;

    bool operator==(const RuleProblem&) const = default;
};

struct ReplacementRule {
    std::size_t lineNumber = 0;
    std::string find;     // the literal text, or the pattern as written (UTF-8)
    std::string replace;  // the literal replacement, or the replacement as written

    struct Compiled {
        text::Pattern pattern;
        text::Replacement replacement;
    };
    std::optional<Compiled> regex;  // pattern rules only
};

class ReplacementRules {
public:
    // Every rule of the file that can be used, and a problem for every line that cannot.
    static ReplacementRules parse(std::string_view fileText);

    const std::vector<ReplacementRule>& rules() const { return m_rules; }
    // The problems found while parsing, in line order.
    const std::vector<RuleProblem>& problems() const { return m_problems; }

private:
    std::vector<ReplacementRule> m_rules;
    std::vector<RuleProblem> m_problems;
};

// `engineText` (GB18030, CR LF) with every rule applied in order. A pattern rule that gives up
// on this text (it backtracks past the match limit) leaves the text as it was and is skipped;
// its problem is added to `problems` unless the same problem is there already, so that a
// rule that fails on every text is reported once. On a large text the conversion to UTF-8 and
// back and each pattern rule run on parts of it side by side, on up to `concurrency.threads`
// threads; a pattern that might match across the end of a part runs on the whole text.
std::string applyReplacementRules(std::string_view engineText, const ReplacementRules& rules,
                                  std::vector<RuleProblem>& problems,
                                  const parallel::Concurrency& concurrency = {});

}  // namespace lumetta::engine
