#pragma once
// Pattern: a regular expression over UTF-8 text, compiled once with PCRE2 and matched many
// times. The text is matched in multi-line mode with CR LF as the only line end (the engine's
// line break; a lone CR or LF stays inside a line), with Unicode properties for \w, \d and \s.
// Bytes that form no valid UTF-8 character are allowed in the text: they never match anything
// and no match crosses them, so a caller may carry opaque bytes through a replacement.
//
// Matching is bounded: a pattern that backtracks without end (such as (a+)+$ on a long line
// of a's) gives up with a message instead of hanging the caller.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetta::text {

// Why a pattern or a replacement could not be compiled; `offset` is the byte index in the
// pattern or replacement text where the fault was found.
struct PatternError {
    std::string message;
    std::size_t offset = 0;
};

// A replacement text with $1 ... $99 or ${N} for the groups and $$ for a dollar sign, split
// into literal text and group references. A group that took part in no match gives nothing.
class Replacement {
public:
    // Nothing, with `error` set, when a '$' starts no valid reference or names a group beyond
    // `groupCount`.
    static std::optional<Replacement> parse(std::string_view text, std::size_t groupCount,
                                            PatternError& error);

    struct Piece {
        std::string literal;  // appended first
        int group = -1;       // then this group's text, unless -1
    };
    const std::vector<Piece>& pieces() const { return m_pieces; }

private:
    std::vector<Piece> m_pieces;
};

class Pattern {
public:
    // Nothing, with `error` set, when `utf8` is no valid pattern.
    static std::optional<Pattern> compile(std::string_view utf8, PatternError& error);

    std::size_t groupCount() const;

    // A match as byte ranges of the subject: the whole match, then each group (npos for a
    // group that took no part).
    struct Match {
        std::vector<std::size_t> starts;
        std::vector<std::size_t> ends;
    };

    enum class Outcome { Found, NotFound, GaveUp };

    // The first match at or after byte `start`, which must be the start of a character or
    // of the subject's end. With `notEmptyAtStart` a match that is empty and sits at `start`
    // does not count. GaveUp sets `error` to PCRE2's reason.
    Outcome find(std::string_view subject, std::size_t start, bool notEmptyAtStart, Match& match,
                 std::string& error) const;

    // Every match in the part [from, to) of `text`, left to right, replaced as `replacement`
    // says, into `out`; an empty match right after another match is allowed, one at the same
    // place is not. The whole text is the part [0, size). A text may also be cut into parts
    // that follow one another, each ending after a line break, and the parts replaced side by
    // side: each part is replaced as replacing the whole text treats it, with the text before it
    // in sight of the pattern (lookbehind, \b), and a match that starts where it ends is left to
    // the next part.
    //   Unchanged: nothing matched; `out` is unspecified (the part stays as it is).
    //   NeedsWholeText: a match, or a search, might go on past `to` (PCRE2's partial match),
    //     or the pattern refers to where a search began (\G): only the whole text tells.
    //   GaveUp: matching gave up (it backtracked past the limits); `error` says why.
    enum class PartOutcome { Unchanged, Replaced, NeedsWholeText, GaveUp };
    PartOutcome replaceAll(std::string_view text, std::size_t from, std::size_t to,
                           const Replacement& replacement, std::string& out,
                           std::string& error) const;

private:
    struct Compiled;
    explicit Pattern(std::shared_ptr<const Compiled> compiled);

    std::shared_ptr<const Compiled> m_compiled;
};

}  // namespace lumetta::text
