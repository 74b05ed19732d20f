#include "engine/typeset.h"

#include "engine/noise.h"
#include "engine/punctuation.h"
#include "engine/quotes.h"
#include "engine/rejoin.h"
#include "engine/scriptconversion.h"
#include "engine/signatures.h"
#include "engine/widthconversion.h"
#include "text/bytebuffer.h"
#include "text/gb18030.h"
#include "text/textprimitives.h"

namespace lumetta::engine {

namespace {

using text::kCrLf;

// The progress displays show about 200 steps per pass.
constexpr std::size_t kProgressSteps = 200;

// Counts lines and calls `advance` once every `step` lines (every line for step 0 or 1).
class LineProgress {
public:
    LineProgress(TypesetProgress& progress, std::size_t step) : m_progress(progress), m_step(step) {}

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
std::string normaliseSpaces(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < input.size();) {
        const std::size_t length = text::charLength(input, pos);
        const std::string_view character = input.substr(pos, length);
        const bool isTab = character == "\t";
        if (isTab || character == "\xA3\xA0" || character == "\xAA\xA5") {
            out.append(input.substr(copied, pos - copied));
            if (!isTab) out.append(text::kFullWidthSpace);
            copied = pos + length;
        }
        pos += length;
    }
    out.append(input.substr(copied));
    return out;
}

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
          m_indentation(options.indentation()) {
        m_blankLine = options.indentBlankLines ? std::string(m_indentation) : std::string();
        m_blankLine.append(kCrLf);
    }

    std::string run(std::string_view input, bool batchMode) {
        if (batchMode) m_progress.batchBegin();

        text::ByteBuffer source(normaliseSpaces(input));
        if (m_options.signaturesEnabled) stripOldSignatures(source, m_state.signatures);

        const std::size_t lineCount = text::LineSplitter::countLines(source.view());
        if (lineCount < kProgressSteps) m_progress.hideDisplay();
        LineProgress lineProgress(m_progress, lineCount / kProgressSteps);

        if (m_options.stripLeadingNoise || m_options.stripTrailingNoise) {
            source.set(removeNoise(source.view(), lineProgress));
            lineProgress.restart();
        }

        m_progress.stage("\r\n正在整理段落");
        text::ByteBuffer result;
        result.reserve(source.length() + source.length() / 8);
        // Noise removal may leave a single line empty; it is still a line.
        text::LineSplitter lines(source.view(), lineCount > 0);
        arrangeParagraphs(lines, result, lineProgress);
        source.clear();

        m_progress.stage("\r\n处理尾段落");
        if (m_options.toTraditional) result.set(convertToTraditional(result.view()));
        if (m_options.toSimplified) result.set(convertToSimplified(result.view()));

        m_progress.stage("\r\n去掉尾段落空格");
        cleanTail(result, m_indentation);

        m_progress.stage("\r\n去掉非段落换行");
        if (m_options.joinBrokenLines)
            result.set(rejoinParagraphs(result.view(), m_indentation, m_options));

        m_progress.stage("\r\n将处理好的文本发送回窗口");
        if (m_options.signaturesEnabled)
            addSignatures(result, m_options, m_state.signatures, m_state.clock);

        if (batchMode) m_progress.batchEnd();
        m_progress.releaseEditor();
        return result.take();
    }

private:
    // Every line loses its leading and/or trailing noise. Noise is only ever cut from the
    // ends of a line, so the lines keep their number and order.
    std::string removeNoise(std::string_view source, LineProgress& lineProgress) {
        m_progress.stage("\r\n正在去掉干扰符");
        std::string accumulator;
        accumulator.reserve(source.size());
        text::LineSplitter lines(source);
        bool first = true;
        for (std::string_view line; lines.next(line);) {
            if (m_options.stripLeadingNoise) line = withoutLeadingNoise(line);
            if (m_options.stripTrailingNoise) line = withoutTrailingNoise(line);
            if (!first) accumulator.append(kCrLf);
            accumulator.append(line);
            first = false;
            lineProgress.lineDone();
        }
        return accumulator;
    }

    bool hasLineStages() const {
        return m_options.fullToHalfWidth || m_options.halfToFullWidth ||
               m_options.fixPunctuation || m_options.fixQuotes;
    }

    std::string applyLineStages(std::string line) {
        if (m_options.fullToHalfWidth) line = convertToHalfWidth(line);
        if (m_options.halfToFullWidth) line = convertToFullWidth(line);
        if (m_options.fixPunctuation) line = repairPunctuation(std::move(line));
        if (m_options.fixQuotes) line = repairQuotes(std::move(line), m_state.quotes);
        return line;
    }

    void arrangeParagraphs(text::LineSplitter& lines, text::ByteBuffer& result,
                           LineProgress& lineProgress) {
        const bool lineStages = hasLineStages();
        std::string staged;
        for (std::string_view line; lines.next(line);) {
            if (lineStages) {
                staged = applyLineStages(std::string(line));
                line = staged;
            }
            emitLine(line, result);
            lineProgress.lineDone();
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
        if (m_options.blankLineBetween) result.append(m_blankLine);
        if (m_options.twoBlankLinesBetween) {
            result.append(m_blankLine);
            result.append(m_blankLine);
        }
    }

    const TypesetOptions& m_options;
    EngineState& m_state;
    TypesetProgress& m_progress;
    std::string_view m_indentation;
    std::string m_blankLine;
};

}  // namespace

std::string typesetText(std::string_view input, const TypesetOptions& options,
                        EngineState& state, TypesetProgress& progress, bool batchMode) {
    return Pipeline(options, state, progress).run(input, batchMode);
}

}  // namespace lumetta::engine
