#include "core/text/pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cstdint>

namespace lumetta::text {

namespace {

// Bounds on one search: enough for any sensible pattern on a long paragraph, small enough that
// a runaway pattern gives up within a fraction of a second.
constexpr std::uint32_t kMatchLimit = 5'000'000;
constexpr std::uint32_t kDepthLimit = 100'000;
constexpr std::size_t kJitStackStart = 32 * 1024;
constexpr std::size_t kJitStackMax = 1024 * 1024;

std::string pcreMessage(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    if (length < 0) return "PCRE2 error " + std::to_string(code);
    return std::string(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(length));
}

PCRE2_SPTR codeUnits(std::string_view text) {
    return reinterpret_cast<PCRE2_SPTR>(text.data());
}

}  // namespace

struct Pattern::Compiled {
    pcre2_code* code = nullptr;
    // \G anchors at where a search began, which differs between a part and the whole text.
    // Told from the pattern's text, so "\\G" counts too: that only costs a part its speed.
    bool refersToSearchStart = false;

    Compiled() = default;
    Compiled(const Compiled&) = delete;
    Compiled& operator=(const Compiled&) = delete;
    ~Compiled() { pcre2_code_free(code); }
};

namespace {

// What one thread needs to run a pattern many times: the match data, the limits and a JIT
// stack larger than PCRE2's default of 32 KiB.
class Session {
public:
    explicit Session(const pcre2_code* code)
        : m_code(code),
          m_data(pcre2_match_data_create_from_pattern(code, nullptr)),
          m_context(pcre2_match_context_create(nullptr)),
          m_jitStack(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr)) {
        pcre2_set_match_limit(m_context, kMatchLimit);
        pcre2_set_depth_limit(m_context, kDepthLimit);
        // Without a stack of its own, JIT matching falls back to its small default one.
        if (m_jitStack) pcre2_jit_stack_assign(m_context, nullptr, m_jitStack);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        pcre2_jit_stack_free(m_jitStack);
        pcre2_match_context_free(m_context);
        pcre2_match_data_free(m_data);
    }

    // PCRE2's result: the number of pairs set, PCRE2_ERROR_NOMATCH or another error.
    // With `partial`, a match that reaches the end of the subject and might go on is
    // PCRE2_ERROR_PARTIAL, even where a complete one was found.
    int match(std::string_view subject, std::size_t start, bool notEmptyAtStart,
              bool partial = false) {
        const uint32_t options =
            (notEmptyAtStart ? PCRE2_NOTEMPTY_ATSTART : 0) | (partial ? PCRE2_PARTIAL_HARD : 0);
        return pcre2_match(m_code, codeUnits(subject), subject.size(), start, options, m_data,
                           m_context);
    }

    std::size_t start(std::size_t group) const { return ovector()[2 * group]; }
    std::size_t end(std::size_t group) const { return ovector()[2 * group + 1]; }

private:
    const PCRE2_SIZE* ovector() const { return pcre2_get_ovector_pointer(m_data); }

    const pcre2_code* m_code;
    pcre2_match_data* m_data;
    pcre2_match_context* m_context;
    pcre2_jit_stack* m_jitStack;
};

Pattern::Outcome outcomeOf(int result, std::string& error) {
    if (result >= 0) return Pattern::Outcome::Found;
    if (result == PCRE2_ERROR_NOMATCH) return Pattern::Outcome::NotFound;
    error = pcreMessage(result);
    return Pattern::Outcome::GaveUp;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::optional<Replacement> Replacement::parse(std::string_view text, std::size_t groupCount,
                                              PatternError& error) {
    Replacement replacement;
    std::string literal;
    for (std::size_t pos = 0; pos < text.size();) {
        if (text[pos] != '$') {
            literal += text[pos++];
            continue;
        }
        const std::size_t dollar = pos++;
        if (pos < text.size() && text[pos] == '$') {
            literal += '$';
            ++pos;
            continue;
        }
        const bool braced = pos < text.size() && text[pos] == '{';
        if (braced) ++pos;
        std::size_t group = 0;
        const std::size_t digitsStart = pos;
        // Two digits at most unbraced, so that "$10" means group 10 and "$1" then "0" is
        // written "${1}0".
        while (pos < text.size() && isDigit(text[pos]) && (braced || pos - digitsStart < 2)) {
            group = group * 10 + static_cast<std::size_t>(text[pos] - '0');
            if (group > 65535) break;
            ++pos;
        }
        const bool closed = !braced || (pos < text.size() && text[pos] == '}');
        if (pos == digitsStart || !closed) {
            error = {"'$' must be followed by a group number, {number} or '$'", dollar};
            return std::nullopt;
        }
        if (braced) ++pos;
        if (group > groupCount) {
            error = {"there is no group " + std::to_string(group), dollar};
            return std::nullopt;
        }
        replacement.m_pieces.push_back({std::move(literal), static_cast<int>(group)});
        literal.clear();
    }
    if (!literal.empty()) replacement.m_pieces.push_back({std::move(literal), -1});
    return replacement;
}

Pattern::Pattern(std::shared_ptr<const Compiled> compiled) : m_compiled(std::move(compiled)) {}

std::optional<Pattern> Pattern::compile(std::string_view utf8, PatternError& error) {
    pcre2_compile_context* context = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(context, PCRE2_NEWLINE_CRLF);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    auto compiled = std::make_shared<Compiled>();
    compiled->code = pcre2_compile(
        codeUnits(utf8), utf8.size(),
        PCRE2_UTF | PCRE2_UCP | PCRE2_MULTILINE | PCRE2_MATCH_INVALID_UTF | PCRE2_NEVER_BACKSLASH_C,
        &errorCode, &errorOffset, context);
    pcre2_compile_context_free(context);
    if (!compiled->code) {
        error = {pcreMessage(errorCode), errorOffset};
        return std::nullopt;
    }
    compiled->refersToSearchStart = utf8.find("\\G") != std::string_view::npos;
    // Where JIT is unavailable the interpreter runs the pattern, bounded by the depth limit.
    pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE | PCRE2_JIT_PARTIAL_HARD);
    return Pattern(std::move(compiled));
}

std::size_t Pattern::groupCount() const {
    std::uint32_t count = 0;
    pcre2_pattern_info(m_compiled->code, PCRE2_INFO_CAPTURECOUNT, &count);
    return count;
}

Pattern::Outcome Pattern::find(std::string_view subject, std::size_t start, bool notEmptyAtStart,
                               Match& match, std::string& error) const {
    Session session(m_compiled->code);
    const int result = session.match(subject, start, notEmptyAtStart);
    const Outcome outcome = outcomeOf(result, error);
    if (outcome != Outcome::Found) return outcome;
    const std::size_t pairs = groupCount() + 1;
    match.starts.resize(pairs);
    match.ends.resize(pairs);
    for (std::size_t group = 0; group < pairs; ++group) {
        const bool set = group < static_cast<std::size_t>(result);
        match.starts[group] = set ? session.start(group) : std::string_view::npos;
        match.ends[group] = set ? session.end(group) : std::string_view::npos;
    }
    return outcome;
}

Pattern::PartOutcome Pattern::replaceAll(std::string_view text, std::size_t from, std::size_t to,
                                         const Replacement& replacement, std::string& out,
                                         std::string& error) const {
    const bool textGoesOn = to < text.size();
    if (textGoesOn && m_compiled->refersToSearchStart) return PartOutcome::NeedsWholeText;
    const std::string_view subject = text.substr(0, to);
    Session session(m_compiled->code);
    out.clear();
    std::size_t copied = from;
    bool matched = false;
    bool lastWasEmpty = false;
    for (std::size_t pos = from; pos <= subject.size();) {
        const int result = session.match(subject, pos, lastWasEmpty, textGoesOn);
        // A match, whole or partial, that starts where the part ends is the next part's.
        const bool found = result >= 0 || result == PCRE2_ERROR_PARTIAL;
        if (textGoesOn && found && session.start(0) >= to) break;
        if (result == PCRE2_ERROR_PARTIAL) return PartOutcome::NeedsWholeText;
        const Outcome outcome = outcomeOf(result, error);
        if (outcome == Outcome::GaveUp) return PartOutcome::GaveUp;
        if (outcome == Outcome::NotFound) break;
        matched = true;
        const std::size_t start = session.start(0);
        const std::size_t end = session.end(0);
        out.append(subject.substr(copied, start - copied));
        for (const Replacement::Piece& piece : replacement.pieces()) {
            out.append(piece.literal);
            if (piece.group < 0 || piece.group >= result) continue;
            const auto group = static_cast<std::size_t>(piece.group);
            if (session.start(group) == PCRE2_UNSET) continue;
            out.append(
                subject.substr(session.start(group), session.end(group) - session.start(group)));
        }
        copied = end;
        lastWasEmpty = end == start;
        pos = end;
        if (pos == subject.size() && lastWasEmpty) break;
    }
    if (!matched) return PartOutcome::Unchanged;
    out.append(subject.substr(copied));
    return PartOutcome::Replaced;
}

}  // namespace lumetta::text
