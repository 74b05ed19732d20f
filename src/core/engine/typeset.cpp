#include "core/engine/typeset.h"

#include <vector>

#include "core/engine/chapterheadings.h"
#include "core/engine/cornerquotes.h"
#include "core/engine/latinspacing.h"
#include "core/engine/noise.h"
#include "core/engine/punctuation.h"
#include "core/engine/quotes.h"
#include "core/engine/rejoin.h"
#include "core/engine/replacementrules.h"
#include "core/engine/scriptconversion.h"
#include "core/engine/signatures.h"
#include "core/engine/widthconversion.h"
#include "core/memory/hugepages.h"
#include "core/text/bytebuffer.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

using text::kCrLf;

// The progress displays show about 200 steps per pass.
constexpr std::size_t kProgressSteps = 200;

// Counts lines and calls `advance` once every `step` lines (every line for step 0 or 1).
class LineProgress {
public:
    LineProgress(TypesetProgress& progress, std::size_t step)
        : m_progress(progress), m_step(step) {}

    void lineDone() {
        if (++m_count >= m_step) {
            m_count = 0;
            m_progress.advance();
        }
    }

    void restart() {
        m_count = 0;
        m_progress.restart();
    }

private:
    TypesetProgress& m_progress;
    std::size_t m_step;
    std::size_t m_count = 0;
};

// The user-defined codes A3 A0 and AA A5 that some pages use for spaces become the full-width
// space, and tabs disappear, so that both count as what they look like when trimming.
// Characters never span a CR LF, so a text can be normalised whole or line by line alike,
// unless deleting tabs brings a CR and an LF together (see tabFollowsCr).
class SpaceNormaliser {
public:
    // The text normalised: the text itself when nothing changes, else a view of `m_scratch`.
    std::string_view operator()(std::string_view text) {
        const Candidates found = findCandidates(text);
        if (!found.tab && !found.specialPair) return text;
        m_scratch.clear();
        if (found.specialPair) {
            replaceSpecials(text);
        } else {
            // A TAB is always a character of its own: no need to walk the characters.
            for (std::size_t tab; (tab = text.find('\t')) != std::string_view::npos;) {
                m_scratch.append(text.substr(0, tab));
                text.remove_prefix(tab + 1);
            }
            m_scratch.append(text);
        }
        return m_scratch;
    }

    // Whether normalising may change the text; false when it certainly leaves it as it is.
    static bool mayChange(std::string_view text) {
        const Candidates found = findCandidates(text);
        return found.tab || found.specialPair;
    }

private:
    struct Candidates {
        bool tab = false;
        bool specialPair = false;  // the bytes A3 A0 or AA A5, not yet known to be characters
    };

    // A quick byte test that rules out most lines before characters are walked: branch-free,
    // so that the compiler turns it into vector code.
    static Candidates findCandidates(std::string_view text) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
        const std::size_t size = text.size();
        if (size == 0) return {};
        unsigned char tab = bytes[0] == '\t';
        unsigned char specialPair = 0;
        for (std::size_t pos = 1; pos < size; ++pos) {
            tab |= static_cast<unsigned char>(bytes[pos] == '\t');
            specialPair |=
                static_cast<unsigned char>(((bytes[pos - 1] == 0xA3) & (bytes[pos] == 0xA0)) |
                                           ((bytes[pos - 1] == 0xAA) & (bytes[pos] == 0xA5)));
        }
        return {tab != 0, specialPair != 0};
    }

    void replaceSpecials(std::string_view text) {
        std::size_t copied = 0;
        for (std::size_t special = findSpecial(text, 0); special != std::string_view::npos;
             special = findSpecial(text, copied)) {
            m_scratch.append(text.substr(copied, special - copied));
            const bool isTab = text[special] == '\t';
            if (!isTab) m_scratch.append(text::kFullWidthSpace);
            copied = special + (isTab ? 1 : 2);
        }
        m_scratch.append(text.substr(copied));
    }

    // Index of the first TAB, A3 A0 or AA A5 character at or after character start `pos`.
    static std::size_t findSpecial(std::string_view text, std::size_t pos) {
        while (pos < text.size()) {
            const auto lead = static_cast<unsigned char>(text[pos]);
            if (lead < 0x80) {
                if (lead == '\t') return pos;
                ++pos;
                continue;
            }
            const std::size_t length = text::charLength(text, pos);
            if (length == 2) {
                const auto trail = static_cast<unsigned char>(text[pos + 1]);
                if ((lead == 0xA3 && trail == 0xA0) || (lead == 0xAA && trail == 0xA5)) return pos;
            }
            pos += length;
        }
        return std::string_view::npos;
    }

    std::string m_scratch;
};

// Whether a TAB follows a CR somewhere: deleting the tabs of a CR, tabs and an LF makes a line
// break that splitting the text first would miss. Branch-free, so that the compiler turns it
// into vector code.
bool tabFollowsCr(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char found = 0;
    for (std::size_t pos = 1; pos < text.size(); ++pos)
        found |= static_cast<unsigned char>((bytes[pos - 1] == '\r') & (bytes[pos] == '\t'));
    return found != 0;
}

// The part of a line that the noise pass kept, in the source. A line that normalising may
// change is noted by its start and kRedo instead: the main pass normalises it and removes its
// noise then, which few lines need.
struct KeptPart {
    std::size_t start;
    std::size_t length;
};

constexpr std::size_t kRedo = std::string_view::npos;

// Removes the trailing line breaks and indented empty lines, repeating until neither is left.
void cleanTail(text::ByteBuffer& result, std::string_view indentation) {
    const std::string indentedBreak = std::string(kCrLf) + std::string(indentation);
    for (;;) {
        if (result.endsWith(kCrLf)) {
            result.removeBack(kCrLf.size());
        } else if (!indentation.empty() && result.endsWith(indentedBreak)) {
            result.removeBack(indentedBreak.size());
        } else {
            return;
        }
    }
}

class Pipeline {
public:
    Pipeline(const TypesetOptions& options, EngineState& state, TypesetProgress& progress)
        : m_options(options),
          m_state(state),
          m_progress(progress),
          m_indentation(options.indentation()),
          m_isHeading(options.keepChapterHeadings ? options.chapterHeadingPattern
                                                  : std::string_view()) {
        m_blankLine = options.indentBlankLines ? std::string(m_indentation) : std::string();
        m_blankLine.append(kCrLf);
    }

    std::string run(std::string_view input, bool batchMode) {
        if (batchMode) m_progress.batchBegin();

        // The old signatures are found in the normalised text and the replacement rules see
        // the whole of it, so with either the text is normalised whole, as is a text whose
        // tabs join line breaks; otherwise line by line, which spares a copy of the whole text.
        text::ByteBuffer normalised;
        std::string_view source = input;
        if (m_options.signaturesEnabled || m_options.applyReplacementRules || tabFollowsCr(input)) {
            normalised.set(std::string(SpaceNormaliser()(input)));
            if (m_options.signaturesEnabled) stripOldSignatures(normalised, m_state.signatures);
            if (m_options.applyReplacementRules && m_state.replacementRules)
                normalised.set(applyReplacementRules(normalised.view(), *m_state.replacementRules,
                                                     m_state.ruleProblems));
            source = normalised.view();
            m_sourceNormalised = true;
        } else if (source.find_first_not_of('\t') == std::string_view::npos) {
            // Normalising line by line would keep a text of tabs alone as one empty line; it
            // empties the text, and the empty text is no line at all.
            source = {};
        }

        const std::size_t lineCount = text::LineSplitter::countLines(source);
        if (lineCount < kProgressSteps) m_progress.hideDisplay();
        LineProgress lineProgress(m_progress, lineCount / kProgressSteps);

        std::vector<KeptPart> denoised;
        if (m_options.stripLeadingNoise || m_options.stripTrailingNoise) {
            denoised = removeNoise(source, lineCount, lineProgress);
            lineProgress.restart();
        }

        m_progress.stage("\r\n正在整理段落");
        text::ByteBuffer result;
        result.reserve(resultCapacity(source.size(), lineCount));
        arrangeParagraphs(source, denoised, result, lineProgress);
        // The source is no longer needed: give its memory back before the whole-text stages.
        normalised = text::ByteBuffer();
        denoised = std::vector<KeptPart>();

        m_progress.stage("\r\n处理尾段落");
        if (m_options.toTraditional)
            result.set(convertToTraditional(result.view(), m_options.traditionalVariant));
        if (m_options.toSimplified) result.set(convertToSimplified(result.view()));

        m_progress.stage("\r\n去掉尾段落空格");
        cleanTail(result, m_indentation);

        m_progress.stage("\r\n去掉非段落换行");
        if (m_options.joinBrokenLines) {
            std::string text = result.take();
            rejoinParagraphsInPlace(text, m_indentation, m_options, std::cref(m_isHeading));
            result.set(std::move(text));
        }

        // Joins make new neighbours, so the spacing comes after them.
        if (m_options.spaceBetweenChineseAndLatin) result.set(spaceChineseAndLatin(result.view()));

        m_progress.stage("\r\n将处理好的文本发送回窗口");
        if (m_options.signaturesEnabled)
            addSignatures(result, m_options, m_state.signatures, m_state.clock);

        if (batchMode) m_progress.batchEnd();
        m_progress.releaseEditor();
        return result.take();
    }

private:
    // Room for the main pass's output, so that the result is never moved while it grows:
    // every line gains the indentation, its CR LF and the blank lines after it (a heading a
    // blank line in place of the indentation, and no longer than the indentation and a CR LF),
    // and full-width conversion at most doubles a line.
    std::size_t resultCapacity(std::size_t sourceSize, std::size_t lineCount) const {
        const std::size_t blankLines =
            (m_options.blankLineBetween ? 1 : 0) + (m_options.twoBlankLinesBetween ? 2 : 0);
        const std::size_t perLine = m_indentation.size() + kCrLf.size() +
                                    blankLines * m_blankLine.size() +
                                    (m_options.keepChapterHeadings ? kCrLf.size() : 0);
        return sourceSize * (m_options.halfToFullWidth ? 2 : 1) + lineCount * perLine;
    }

    // Every line loses its leading and/or trailing noise. Noise is only ever cut from the
    // ends of a line, so joining the lines and splitting them again could only split anew where
    // a line ends in CR and the next starts with LF; trailing noise removal takes such a CR and
    // leading noise removal such an LF. Each line is thus a part of the line as normalised, and
    // the parts are noted rather than copied, which spares a buffer as large as the text. The
    // main pass takes them straight from the source, without splitting the text or normalising
    // the lines again; only the few lines that normalising may change are left to it whole.
    std::vector<KeptPart> removeNoise(std::string_view source, std::size_t lineCount,
                                      LineProgress& lineProgress) {
        m_progress.stage("\r\n正在去掉干扰符");
        std::vector<KeptPart> kept;
        kept.reserve(lineCount);
        memory::adviseHugePages(kept.data(), kept.capacity() * sizeof(KeptPart));
        text::LineSplitter lines(source);
        for (std::string_view line; lines.next(line);) {
            if (!m_sourceNormalised && SpaceNormaliser::mayChange(line)) {
                kept.push_back({static_cast<std::size_t>(line.data() - source.data()), kRedo});
            } else {
                const std::string_view part = withoutNoise(line);
                kept.push_back(
                    {static_cast<std::size_t>(part.data() - source.data()), part.size()});
            }
            lineProgress.lineDone();
        }
        return kept;
    }

    std::string_view withoutNoise(std::string_view line) const {
        if (m_options.stripLeadingNoise) line = withoutLeadingNoise(line);
        if (m_options.stripTrailingNoise) line = withoutTrailingNoise(line);
        return line;
    }

    bool hasLineStages() const {
        return m_options.fullToHalfWidth || m_options.halfToFullWidth || m_options.fixPunctuation ||
               m_options.fixQuotes || m_options.cornerQuotes;
    }

    // The line after the line stages, in `m_staged`. The stages hand the buffer back when they
    // change nothing, so its room is reused line after line. Kept out of the loop over the lines,
    // as arrangeAmongHeadings is: inlined there, their bulk kept the compiler from inlining
    // arrangeLine, a call per line that cost the default options some 5 %.
    [[gnu::noinline]] std::string_view applyLineStages(std::string_view line) {
        if (m_options.fullToHalfWidth || m_options.halfToFullWidth) {
            convertWidths(line, m_options.fullToHalfWidth, m_options.halfToFullWidth, m_staged);
        } else {
            m_staged.assign(line);
        }
        if (m_options.fixPunctuation) m_staged = repairPunctuation(std::move(m_staged));
        if (m_options.fixQuotes)
            m_staged = repairQuotes(std::move(m_staged), m_state.quotes, m_options.cornerQuotes);
        if (m_options.cornerQuotes) m_staged = useCornerQuotes(std::move(m_staged));
        return m_staged;
    }

    // `denoised` holds the part of every line that noise removal kept, or nothing when it did
    // not run.
    void arrangeParagraphs(std::string_view source, const std::vector<KeptPart>& denoised,
                           text::ByteBuffer& result, LineProgress& lineProgress) {
        if (!denoised.empty()) {
            for (const KeptPart& kept : denoised) {
                arrangeLine(keptText(source, kept), result);
                lineProgress.lineDone();
            }
            return;
        }
        text::LineSplitter lines(source);
        for (std::string_view line; lines.next(line);) {
            arrangeLine(m_sourceNormalised ? line : m_normalise(line), result);
            lineProgress.lineDone();
        }
    }

    // The text of a line that noise removal keeps.
    std::string_view keptText(std::string_view source, const KeptPart& kept) {
        if (kept.length != kRedo) return source.substr(kept.start, kept.length);
        const std::string_view rest = source.substr(kept.start);
        return withoutNoise(m_normalise(rest.substr(0, rest.find(kCrLf))));
    }

    void arrangeLine(std::string_view line, text::ByteBuffer& result) {
        if (hasLineStages()) line = applyLineStages(line);
        if (m_options.keepChapterHeadings) {
            arrangeAmongHeadings(line, result);
        } else {
            emitLine(line, result);
        }
    }

    void emitLine(std::string_view line, text::ByteBuffer& result) const {
        const bool blank = text::isBlank(line);
        if (!blank || !m_options.fixLineBreaks) {
            if (m_options.trimParagraphs) line = text::trimSpaces(line);
            result.append(m_indentation);
            result.append(line);
            result.append(kCrLf);
        }
        if (blank) return;
        appendSeparatorLines(result);
    }

    void appendSeparatorLines(text::ByteBuffer& result) const {
        if (m_options.blankLineBetween) result.append(m_blankLine);
        if (m_options.twoBlankLinesBetween) {
            result.append(m_blankLine);
            result.append(m_blankLine);
        }
    }

    // A heading stands trimmed, without indentation, after at least one blank line unless it
    // opens the text; the blank lines between paragraphs give that one already when there are
    // any. A blank line put here has the form a kept blank line would take, so that a second
    // run sees the text it made. Other lines are put out as ever.
    [[gnu::noinline]] void arrangeAmongHeadings(std::string_view line, text::ByteBuffer& result) {
        const bool separated = m_options.blankLineBetween || m_options.twoBlankLinesBetween;
        if (!m_isHeading(line)) {
            emitLine(line, result);
            if (!text::isBlank(line)) {
                m_afterText = !separated;
            } else if (!m_options.fixLineBreaks) {
                m_afterText = false;
            }
            return;
        }
        if (m_afterText) {
            if (m_options.fixLineBreaks) {
                result.append(m_blankLine);
            } else {
                result.append(m_indentation);
                result.append(kCrLf);
            }
        }
        result.append(text::trimSpaces(line));
        result.append(kCrLf);
        appendSeparatorLines(result);
        m_afterText = !separated;
    }

    const TypesetOptions& m_options;
    EngineState& m_state;
    TypesetProgress& m_progress;
    std::string_view m_indentation;
    std::string m_blankLine;
    SpaceNormaliser m_normalise;
    std::string m_staged;
    bool m_sourceNormalised = false;  // normalised whole: not again line by line
    // Whether the last line put out holds text: a heading then needs a blank line in front.
    bool m_afterText = false;
    // The rule that tells chapter headings; the main pass and the rejoining ask it alone. Not a
    // std::function: such a member here made the default options measurably slower (16.6 to
    // 17.2 ms for 10 MB).
    const ChapterHeadingMatcher m_isHeading;
};

}  // namespace

std::string typesetText(std::string_view input, const TypesetOptions& options, EngineState& state,
                        TypesetProgress& progress, bool batchMode) {
    return Pipeline(options, state, progress).run(input, batchMode);
}

}  // namespace lumetta::engine
