#include "core/engine/linearranger.h"

#include "core/engine/cornerquotes.h"
#include "core/engine/noise.h"
#include "core/engine/plainlinestages.h"
#include "core/engine/punctuation.h"
#include "core/engine/quotes.h"
#include "core/engine/widthconversion.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

using text::kCrLf;

constexpr std::size_t kRedo = std::string_view::npos;

}  // namespace

// Counts lines and calls `advance` once every `step` lines (every line for step 0 or 1).
class LineArranger::LineProgress {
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

// The part of a line that the noise pass kept, in the source. A line that normalising may
// change is noted by its start and kRedo instead: the main pass normalises it and removes its
// noise then, which few lines need.
struct LineArranger::KeptPart {
    std::size_t start;
    std::size_t length;
};

LineArranger::LineArranger(const TypesetOptions& options, const ChapterHeadingMatcher& isHeading)
    : m_options(options), m_isHeading(isHeading), m_indentation(options.indentation()) {
    m_blankLine = options.indentBlankLines ? std::string(m_indentation) : std::string();
    m_blankLine.append(kCrLf);
}

// Every line gains the indentation, its CR LF and the blank lines after it (a heading a blank
// line in place of the indentation, and no longer than the indentation and a CR LF), and
// full-width conversion at most doubles a line.
std::size_t LineArranger::capacityFor(const TypesetOptions& options, std::size_t byteCount,
                                      std::size_t lineCount) {
    const std::size_t indentation = options.indentation().size();
    const std::size_t blankLine = (options.indentBlankLines ? indentation : 0) + kCrLf.size();
    const std::size_t blankLines =
        (options.blankLineBetween ? 1 : 0) + (options.twoBlankLinesBetween ? 2 : 0);
    const std::size_t perLine = indentation + kCrLf.size() + blankLines * blankLine +
                                (options.keepChapterHeadings ? kCrLf.size() : 0);
    return byteCount * (options.halfToFullWidth ? 2 : 1) + lineCount * perLine;
}

void LineArranger::arrange(std::string_view lines, std::size_t lineCount, bool normalised,
                           LineState& state, text::ByteBuffer& out, TypesetProgress& progress,
                           std::vector<LineCheckpoint>* checkpoints) {
    std::size_t linesArranged = 0;
    const auto lineArranged = [&] {
        if (checkpoints && ++linesArranged % kCheckpointLines == 0)
            checkpoints->push_back({state, out.length()});
    };
    const bool emptyIsALine = lineCount > 0;
    LineProgress lineProgress(progress, lineCount / kProgressSteps);
    const bool noise = m_options.stripLeadingNoise || m_options.stripTrailingNoise;
    std::vector<KeptPart> denoised;
    if (noise) {
        progress.stage("\r\n正在去掉干扰符");
        // Unwatched, each line loses its noise as the main pass takes it, which spares the
        // list of kept parts: the lines are the same (see removeNoise).
        if (progress.watchesPasses()) {
            denoised = removeNoise(lines, lineCount, normalised, lineProgress);
            lineProgress.restart();
        }
    }

    progress.stage("\r\n正在整理段落");
    if (!denoised.empty()) {
        for (const KeptPart& kept : denoised) {
            arrangeLine(keptText(lines, kept), state, out);
            lineArranged();
            lineProgress.lineDone();
        }
        return;
    }
    text::LineSplitter splitter(lines, emptyIsALine);
    for (std::string_view line; splitter.next(line);) {
        const std::string_view spaced = normalised ? line : m_normalise(line);
        arrangeLine(noise ? withoutNoise(spaced) : spaced, state, out);
        lineArranged();
        lineProgress.lineDone();
    }
}

// Every line loses its leading and/or trailing noise. Noise is only ever cut from the ends of
// a line, so joining the lines and splitting them again could only split anew where a line
// ends in CR and the next starts with LF; trailing noise removal takes such a CR and leading
// noise removal such an LF. Each line is thus a part of the line as normalised, and the parts
// are noted rather than copied, which spares a buffer as large as the text. The main pass
// takes them straight from the source, without splitting the text or normalising the lines
// again; only the few lines that normalising may change are left to it whole.
std::vector<LineArranger::KeptPart> LineArranger::removeNoise(std::string_view source,
                                                              std::size_t lineCount,
                                                              bool normalised,
                                                              LineProgress& lineProgress) {
    std::vector<KeptPart> kept;
    kept.reserve(lineCount);
    text::LineSplitter lines(source, lineCount > 0);
    for (std::string_view line; lines.next(line);) {
        if (!normalised && SpaceNormaliser::mayChange(line)) {
            kept.push_back({static_cast<std::size_t>(line.data() - source.data()), kRedo});
        } else {
            const std::string_view part = withoutNoise(line);
            kept.push_back({static_cast<std::size_t>(part.data() - source.data()), part.size()});
        }
        lineProgress.lineDone();
    }
    return kept;
}

std::string_view LineArranger::withoutNoise(std::string_view line) const {
    if (m_options.stripLeadingNoise) line = withoutLeadingNoise(line);
    if (m_options.stripTrailingNoise) line = withoutTrailingNoise(line);
    return line;
}

std::size_t LineArranger::countDoubleQuotes(std::string_view lines) const {
    const bool noise = m_options.stripLeadingNoise || m_options.stripTrailingNoise;
    // An ASCII quote may be noise at either end of its line: the few lines that hold one are
    // looked at whole.
    const auto kept = [&](std::size_t at) {
        if (!noise) return true;
        const std::size_t lineBreak = lines.rfind(kCrLf, at);
        const std::size_t start = lineBreak == std::string_view::npos ? 0 : lineBreak + 2;
        const std::string_view line = lines.substr(start, lines.find(kCrLf, at) - start);
        const std::string_view part = withoutNoise(line);
        return at >= static_cast<std::size_t>(part.data() - lines.data()) &&
               at < static_cast<std::size_t>(part.data() + part.size() - lines.data());
    };
    return engine::countDoubleQuotes(lines, m_options.cornerQuotes, kept);
}

// The text of a line that noise removal keeps.
std::string_view LineArranger::keptText(std::string_view source, const KeptPart& kept) {
    if (kept.length != kRedo) return source.substr(kept.start, kept.length);
    const std::string_view rest = source.substr(kept.start);
    return withoutNoise(m_normalise(rest.substr(0, rest.find(kCrLf))));
}

bool LineArranger::hasLineStages() const {
    return m_options.fullToHalfWidth || m_options.halfToFullWidth || m_options.fixPunctuation ||
           m_options.fixQuotes || m_options.cornerQuotes;
}

// The line after the line stages, in `m_staged`: in one walk where applyPlainLineStages
// settles the line, else stage after stage. The stages hand the buffer back when they change
// nothing, so its room is reused line after line. Kept out of the loop over the lines,
// as arrangeAmongHeadings is: inlined there, their bulk kept the compiler from inlining
// arrangeLine, a call per line that cost the default options some 5 %.
[[gnu::noinline]] std::string_view LineArranger::applyLineStages(std::string_view line,
                                                                 QuoteState& quotes) {
    if (applyPlainLineStages(line, m_options, quotes, m_staged)) return m_staged;
    if (m_options.fullToHalfWidth || m_options.halfToFullWidth) {
        convertWidths(line, m_options.fullToHalfWidth, m_options.halfToFullWidth, m_staged);
    } else {
        m_staged.assign(line);
    }
    if (m_options.fixPunctuation) m_staged = repairPunctuation(std::move(m_staged));
    if (m_options.fixQuotes)
        m_staged = repairQuotes(std::move(m_staged), quotes, m_options.cornerQuotes);
    if (m_options.cornerQuotes) m_staged = useCornerQuotes(std::move(m_staged));
    return m_staged;
}

void LineArranger::arrangeLine(std::string_view line, LineState& state, text::ByteBuffer& out) {
    if (hasLineStages()) line = applyLineStages(line, state.quotes);
    if (m_options.keepChapterHeadings) {
        arrangeAmongHeadings(line, state.afterText, out);
    } else {
        emitLine(line, out);
    }
}

void LineArranger::emitLine(std::string_view line, text::ByteBuffer& out) const {
    const std::string_view afterSpaces = text::trimLeadingSpaces(line);
    const bool blank = afterSpaces.empty();
    if (!blank || !m_options.fixLineBreaks) {
        if (m_options.trimParagraphs) line = text::trimTrailingSpaces(afterSpaces);
        out.appendLine(m_indentation, line);
    }
    if (blank) return;
    appendSeparatorLines(out);
}

void LineArranger::appendSeparatorLines(text::ByteBuffer& out) const {
    if (m_options.blankLineBetween) out.append(m_blankLine);
    if (m_options.twoBlankLinesBetween) {
        out.append(m_blankLine);
        out.append(m_blankLine);
    }
}

// A heading stands trimmed, without indentation, after at least one blank line unless it opens
// the text; the blank lines between paragraphs give that one already when there are any. A
// blank line put here has the form a kept blank line would take, so that a second run sees the
// text it made. Other lines are put out as ever.
[[gnu::noinline]] void LineArranger::arrangeAmongHeadings(std::string_view line, bool& afterText,
                                                          text::ByteBuffer& out) {
    const bool separated = m_options.blankLineBetween || m_options.twoBlankLinesBetween;
    if (!m_isHeading(line)) {
        emitLine(line, out);
        if (!text::isBlank(line)) {
            afterText = !separated;
        } else if (!m_options.fixLineBreaks) {
            afterText = false;
        }
        return;
    }
    if (afterText) {
        if (m_options.fixLineBreaks) {
            out.append(m_blankLine);
        } else {
            out.append(m_indentation);
            out.append(kCrLf);
        }
    }
    out.append(text::trimSpaces(line));
    out.append(kCrLf);
    appendSeparatorLines(out);
    afterText = !separated;
}

}  // namespace lumetta::engine
