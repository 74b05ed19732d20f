#pragma once
// Chapter headings: the short lines that open a chapter ("第一章 初入山门", "楔子", "Chapter 3").
// Typesetting keeps them apart from the paragraphs around them, and the window lists them.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumetta::text {
class Pattern;
}

namespace lumetta::engine {

// Whether `line` (GB18030, without its line break) is a chapter heading by the built-in rule.
bool isChapterHeading(std::string_view line);

// The rule in force: the user's regular expression (UTF-8, PCRE2; a line is a heading when it
// matches somewhere in it, so anchor it with ^ and $ to ask for the whole line) in place of
// the built-in rule, or the built-in rule where there is none or it does not compile.
class ChapterHeadingMatcher {
public:
    explicit ChapterHeadingMatcher(std::string_view utf8Pattern = {});

    bool operator()(std::string_view line) const {
        return m_custom ? matchesCustom(line) : isChapterHeading(line);
    }
    // Whether the built-in rule is in force, which looks at short lines only.
    bool usesBuiltInRule() const { return !m_custom; }

private:
    bool matchesCustom(std::string_view line) const;

    std::shared_ptr<const text::Pattern> m_custom;
};

// Why `utf8Pattern` cannot serve as the heading rule (UTF-8); nothing where it can or is empty.
std::optional<std::string> chapterHeadingPatternError(std::string_view utf8Pattern);

}  // namespace lumetta::engine
