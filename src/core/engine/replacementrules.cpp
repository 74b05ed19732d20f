#include "core/engine/replacementrules.h"

#include <algorithm>
#include <vector>

#include "core/parallel/lineranges.h"
#include "core/parallel/taskrunner.h"
#include "core/text/codec.h"

namespace lumetta::engine {

namespace {

constexpr std::string_view kSeparator = " => ";
constexpr std::string_view kEscapedSeparator = " \\=> ";
constexpr std::string_view kDeletingEnd = " =>";
constexpr std::string_view kPatternPrefix = "re:";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The lead bytes of the stand-ins for stray bytes; UTF-8 never uses 0xF8 to 0xFB.
constexpr unsigned char kStrayLead = 0xF8;

std::string unescaped(std::string_view part) {
    std::string result;
    for (std::size_t pos = 0;;) {
        const std::size_t escape = part.find(kEscapedSeparator, pos);
        result.append(part.substr(pos, escape - pos));
        if (escape == std::string_view::npos) return result;
        result.append(kSeparator);
        pos = escape + kEscapedSeparator.size();
    }
}

// Splits a rule line at its separator; false with `why` set when it has none or more than one.
bool splitRule(std::string_view line, std::string& find, std::string& replace, std::string& why) {
    std::size_t separator = line.find(kSeparator);
    std::size_t replaceStart = separator + kSeparator.size();
    if (separator == std::string_view::npos && line.ends_with(kDeletingEnd)) {
        separator = line.size() - kDeletingEnd.size();
        replaceStart = line.size();
    }
    if (separator == std::string_view::npos) {
        why = "no \" => \" between the text to find and its replacement";
        return false;
    }
    if (line.find(kSeparator, replaceStart) != std::string_view::npos ||
        line.substr(replaceStart).ends_with(kDeletingEnd)) {
        why = "more than one \" => \" (write \" \\=> \" for a literal one)";
        return false;
    }
    find = unescaped(line.substr(0, separator));
    replace = unescaped(line.substr(replaceStart));
    return true;
}

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// A rule from one line of the file, or nothing with `why` set.
std::optional<ReplacementRule> parseRule(std::string_view line, std::size_t lineNumber,
                                         std::string& why) {
    if (!text::isValidUtf8(line)) {
        why = "not UTF-8";
        return std::nullopt;
    }
    ReplacementRule rule;
    rule.lineNumber = lineNumber;
    const bool isPattern = line.starts_with(kPatternPrefix);
    if (isPattern) line.remove_prefix(kPatternPrefix.size());
    if (!splitRule(line, rule.find, rule.replace, why)) return std::nullopt;
    if (rule.find.empty()) {
        why = "nothing to find before \" => \"";
        return std::nullopt;
    }
    if (!isPattern) return rule;

    text::PatternError error;
    std::optional<text::Pattern> pattern = text::Pattern::compile(rule.find, error);
    if (!pattern) {
        why = "the pattern does not compile at byte " + std::to_string(error.offset + 1) + ": " +
              error.message;
        return std::nullopt;
    }
    std::optional<text::Replacement> replacement =
        text::Replacement::parse(rule.replace, pattern->groupCount(), error);
    if (!replacement) {
        why = "the replacement is wrong at byte " + std::to_string(error.offset + 1) + ": " +
              error.message;
        return std::nullopt;
    }
    rule.regex = ReplacementRule::Compiled{std::move(*pattern), std::move(*replacement)};
    return rule;
}

// Engine text as UTF-8, each stray byte as its two-byte stand-in.
std::string toRuleText(std::string_view engineText) {
    std::string utf8;
    for (text::Utf8Piece& piece : text::gb18030ToUtf8Pieces(engineText)) {
        // Most texts are one piece, taken as it is.
        if (utf8.empty()) {
            utf8 = std::move(piece.utf8);
        } else {
            utf8.append(piece.utf8);
        }
        for (const char stray : piece.strayBytes) {
            const auto byte = static_cast<unsigned char>(stray);
            utf8 += static_cast<char>(kStrayLead | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

// Where the next stand-in at or after `from` starts, or npos. Its lead byte is none of UTF-8's,
// so it stands nowhere but at the start of a character.
std::size_t findStandIn(std::string_view utf8, std::size_t from) {
    for (std::size_t pos = from; pos + 1 < utf8.size(); ++pos) {
        if ((static_cast<unsigned char>(utf8[pos]) & 0xFC) == kStrayLead &&
            (static_cast<unsigned char>(utf8[pos + 1]) & 0xC0) == 0x80)
            return pos;
    }
    return std::string_view::npos;
}

// The inverse of toRuleText: the stand-ins back to their byte, the text between them through
// the codec. A stand-in's lead byte ends a stretch as any bad byte would, so each stretch
// converts as it does within the whole text.
std::string toEngineText(std::string_view utf8, const parallel::Concurrency& concurrency) {
    std::size_t standIn = findStandIn(utf8, 0);
    if (standIn == std::string_view::npos) return text::utf8ToGb18030(utf8, concurrency);
    std::string engineText;
    std::size_t copied = 0;
    for (; standIn != std::string_view::npos; standIn = findStandIn(utf8, copied)) {
        engineText += text::utf8ToGb18030(utf8.substr(copied, standIn - copied), concurrency);
        const auto lead = static_cast<unsigned char>(utf8[standIn]);
        const auto trail = static_cast<unsigned char>(utf8[standIn + 1]);
        engineText += static_cast<char>(((lead & 0x03) << 6) | (trail & 0x3F));
        copied = standIn + 2;
    }
    engineText += text::utf8ToGb18030(utf8.substr(copied), concurrency);
    return engineText;
}

void replaceLiteral(std::string_view text, std::string_view find, std::string_view replace,
                    std::string& out) {
    out.clear();
    std::size_t copied = 0;
    for (std::size_t found; (found = text.find(find, copied)) != std::string_view::npos;) {
        out.append(text.substr(copied, found - copied));
        out.append(replace);
        copied = found + find.size();
    }
    out.append(text.substr(copied));
}

}  // namespace

std::string RuleProblem::describe() const {
    return "line " + std::to_string(lineNumber) + ": " + reason;
}

ReplacementRules ReplacementRules::parse(std::string_view fileText) {
    ReplacementRules result;
    if (fileText.starts_with(kByteOrderMark)) fileText.remove_prefix(kByteOrderMark.size());
    std::size_t lineNumber = 0;
    while (!fileText.empty()) {
        ++lineNumber;
        const std::size_t end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (isBlankLine(line) || line.starts_with('#')) continue;
        std::string why;
        if (std::optional<ReplacementRule> rule = parseRule(line, lineNumber, why)) {
            result.m_rules.push_back(std::move(*rule));
        } else {
            result.m_problems.push_back({lineNumber, std::move(why)});
        }
    }
    return result;
}

using PatternOutcome = text::Pattern::PartOutcome;

// A pattern rule on the parts of a large text side by side, each ending after a line break;
// on the whole text where some part cannot tell (a match might run across its end) or where
// the text is one part. In `replaced` the result when Replaced; `error` says why it gave up.
PatternOutcome replacePattern(const ReplacementRule::Compiled& rule, const std::string& text,
                              std::string& replaced, std::string& error,
                              const parallel::Concurrency& concurrency) {
    const std::vector<std::string_view> ranges =
        parallel::splitAtLineEnds(text, concurrency.threads, concurrency.minRangeBytes);
    if (ranges.size() > 1) {
        std::vector<std::string> parts(ranges.size());
        std::vector<PatternOutcome> outcomes(ranges.size());
        std::vector<std::string> errors(ranges.size());
        const auto startOf = [&](std::size_t k) {
            return k < ranges.size() ? static_cast<std::size_t>(ranges[k].data() - text.data())
                                     : text.size();
        };
        parallel::runTasks(ranges.size(), concurrency.threads, [&](std::size_t k) {
            outcomes[k] = rule.pattern.replaceAll(text, startOf(k), startOf(k + 1),
                                                  rule.replacement, parts[k], errors[k]);
        });
        const auto count = [&](PatternOutcome outcome) {
            return static_cast<std::size_t>(std::ranges::count(outcomes, outcome));
        };
        if (count(PatternOutcome::Unchanged) == outcomes.size()) return PatternOutcome::Unchanged;
        if (count(PatternOutcome::NeedsWholeText) + count(PatternOutcome::GaveUp) == 0) {
            replaced.clear();
            for (std::size_t k = 0; k < parts.size(); ++k) {
                if (outcomes[k] == PatternOutcome::Replaced) {
                    replaced.append(parts[k]);
                } else {
                    replaced.append(text, startOf(k), startOf(k + 1) - startOf(k));
                }
            }
            return PatternOutcome::Replaced;
        }
    }
    return rule.pattern.replaceAll(text, 0, text.size(), rule.replacement, replaced, error);
}

std::string applyReplacementRules(std::string_view engineText, const ReplacementRules& rules,
                                  std::vector<RuleProblem>& problems,
                                  const parallel::Concurrency& concurrency) {
    if (rules.rules().empty()) return std::string(engineText);
    std::string text = parallel::transformLineRanges(engineText, concurrency, toRuleText);
    std::string replaced;
    for (const ReplacementRule& rule : rules.rules()) {
        if (!rule.regex) {
            if (text.find(rule.find) == std::string::npos) continue;
            replaceLiteral(text, rule.find, rule.replace, replaced);
        } else {
            std::string error;
            const PatternOutcome outcome =
                replacePattern(*rule.regex, text, replaced, error, concurrency);
            if (outcome == PatternOutcome::Unchanged) continue;
            if (outcome == PatternOutcome::GaveUp) {
                RuleProblem problem{rule.lineNumber, "skipped, the pattern gave up: " + error};
                if (std::find(problems.begin(), problems.end(), problem) == problems.end())
                    problems.push_back(std::move(problem));
                continue;
            }
        }
        text.swap(replaced);
    }
    // The codec converts a large text side by side itself.
    return toEngineText(text, concurrency);
}

}  // namespace lumetta::engine
