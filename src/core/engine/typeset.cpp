#include "core/engine/typeset.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/engine/chapterheadings.h"
#include "core/engine/latinspacing.h"
#include "core/engine/linearranger.h"
#include "core/engine/quotes.h"
#include "core/engine/rejoin.h"
#include "core/engine/replacementrules.h"
#include "core/engine/scriptconversion.h"
#include "core/engine/signatures.h"
#include "core/engine/spacenormaliser.h"
#include "core/parallel/lineranges.h"
#include "core/parallel/taskrunner.h"
#include "core/text/bytebuffer.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

using text::kCrLf;

// Removes the trailing line breaks and indented empty lines, repeating until neither is left.
// A last piece too short to hold either whole joins the piece before it, so that neither is
// ever looked for across two pieces.
void cleanTail(parallel::TextPieces& pieces, std::string_view indentation) {
    const std::string indentedBreak = std::string(kCrLf) + std::string(indentation);
    for (;;) {
        while (pieces.size() > 1 && pieces.back().size() < indentedBreak.size()) {
            pieces[pieces.size() - 2] += pieces.back();
            pieces.pop_back();
        }
        std::string& last = pieces.back();
        if (last.ends_with(kCrLf)) {
            last.resize(last.size() - kCrLf.size());
        } else if (!indentation.empty() && last.ends_with(indentedBreak)) {
            last.resize(last.size() - indentedBreak.size());
        } else {
            return;
        }
    }
}

// A range of a text's lines, arranged on its own: from the state guessed for its start, to
// the state at its end.
struct RangeRun {
    std::string_view lines;
    std::size_t lineCount = 0;
    bool tabAfterCr = false;  // see LineSplitter::Survey
    LineState start;
    LineState end;
    text::ByteBuffer out;
    std::vector<LineCheckpoint> checkpoints;  // where the state may be checked again
};

// The first `count` lines of `lines`, which holds more.
std::string_view firstLines(std::string_view lines, std::size_t count) {
    std::size_t end = 0;
    for (std::size_t line = 0; line < count; ++line)
        end = lines.find(kCrLf, line == 0 ? 0 : end + kCrLf.size());
    return lines.substr(0, end);
}

// The text cut into ranges of lines, each counted and searched for a TAB after a CR side by
// side in one pass over the text: a CR before a TAB ends no line, so such a pair lies within a
// range. The empty text is no range.
std::vector<RangeRun> cutIntoRanges(std::string_view text,
                                    const parallel::Concurrency& concurrency) {
    std::vector<RangeRun> runs;
    if (text.empty()) return runs;
    for (std::string_view lines :
         parallel::splitAtLineEnds(text, concurrency.threads, concurrency.minRangeBytes))
        runs.emplace_back().lines = lines;
    parallel::runTasks(runs.size(), concurrency.threads, [&runs](std::size_t k) {
        const text::LineSplitter::Survey survey = text::LineSplitter::survey(runs[k].lines);
        runs[k].lineCount = std::max<std::size_t>(survey.lines, 1);
        runs[k].tabAfterCr = survey.tabAfterCr;
    });
    return runs;
}

class Pipeline {
public:
    Pipeline(const TypesetOptions& options, EngineState& state, TypesetProgress& progress)
        : m_options(options),
          m_state(state),
          m_progress(progress),
          m_indentation(options.indentation()),
          m_isHeading(options.keepChapterHeadings ? options.chapterHeadingPattern
                                                  : std::string_view()) {}

    parallel::TextPieces run(std::string_view input, bool batchMode) {
        if (batchMode) m_progress.batchBegin();

        // The old signatures are found in the normalised text and the replacement rules see
        // the whole of it, so with either the text is normalised whole, as is a text whose
        // tabs join line breaks; otherwise line by line, which spares a copy of the whole text.
        text::ByteBuffer normalised;
        std::string_view source = input;
        const bool rulesApply = m_options.applyReplacementRules && m_state.replacementRules &&
                                !m_state.replacementRules->rules().empty();
        const bool normaliseWhole = m_options.signaturesEnabled || rulesApply;
        std::vector<RangeRun> runs;
        if (!normaliseWhole) runs = cutIntoRanges(input, m_state.concurrency);
        bool sourceNormalised = false;
        if (normaliseWhole || std::ranges::any_of(runs, &RangeRun::tabAfterCr)) {
            normalised.set(std::string(SpaceNormaliser()(input)));
            if (m_options.signaturesEnabled) stripOldSignatures(normalised, m_state.signatures);
            if (rulesApply)
                normalised.set(applyReplacementRules(normalised.view(), *m_state.replacementRules,
                                                     m_state.ruleProblems, m_state.concurrency));
            source = normalised.view();
            runs = cutIntoRanges(source, m_state.concurrency);
            sourceNormalised = true;
        } else if (source.find_first_not_of('\t') == std::string_view::npos) {
            // Normalising line by line would keep a text of tabs alone as one empty line; it
            // empties the text, and the empty text is no line at all.
            source = {};
            runs.clear();
        }

        parallel::TextPieces result = arrangeLines(runs, source.size(), sourceNormalised);
        // The source is no longer needed: give its memory back before the whole-text stages.
        normalised = text::ByteBuffer();

        // The stages that look across lines take the pieces joined into one text.
        const parallel::Concurrency& concurrency = m_state.concurrency;
        m_progress.stage("\r\n处理尾段落");
        if (m_options.toTraditional) {
            std::string& text = parallel::wholeText(result, concurrency);
            text = convertToTraditional(text, m_options.traditionalVariant, concurrency.threads);
        }
        if (m_options.toSimplified) {
            std::string& text = parallel::wholeText(result, concurrency);
            text = convertToSimplified(text, concurrency.threads);
        }

        m_progress.stage("\r\n去掉尾段落空格");
        cleanTail(result, m_indentation);

        m_progress.stage("\r\n去掉非段落换行");
        if (m_options.joinBrokenLines)
            rejoinParagraphPieces(result, m_indentation, m_options, std::cref(m_isHeading),
                                  concurrency);

        // Joins make new neighbours, so the spacing comes after them. It goes line by line.
        if (m_options.spaceBetweenChineseAndLatin) {
            std::string& text = parallel::wholeText(result, concurrency);
            text = parallel::transformLineRanges(text, concurrency, spaceChineseAndLatin);
        }

        m_progress.stage("\r\n将处理好的文本发送回窗口");
        if (m_options.signaturesEnabled) {
            text::ByteBuffer text(std::move(parallel::wholeText(result, concurrency)));
            addSignatures(text, m_options, m_state.signatures, m_state.clock);
            result.front() = text.take();
        }

        if (batchMode) m_progress.batchEnd();
        m_progress.releaseEditor();
        return result;
    }

private:
    // The main pass. The ranges of a large text are arranged side by side, each from a guess of
    // the state that the lines before it leave; the guesses are checked in
    // order and a range whose guess was wrong is mended or arranged again, so that the result
    // is always that of one pass from the first line to the last.
    parallel::TextPieces arrangeLines(std::vector<RangeRun>& runs, std::size_t sourceSize,
                                      bool sourceNormalised) {
        std::size_t lineCount = 0;
        for (const RangeRun& run : runs) lineCount += run.lineCount;
        if (lineCount < kProgressSteps) m_progress.hideDisplay();

        if (runs.empty()) {
            // The empty text is no line: only the captions of the passes remain.
            text::ByteBuffer result;
            LineState state;
            state.quotes = m_state.quotes;
            LineArranger(m_options, m_isHeading)
                .arrange({}, 0, sourceNormalised, state, result, m_progress);
            parallel::TextPieces pieces;
            pieces.push_back(result.take());
            return pieces;
        }

        guessStarts(runs);
        // The first range's buffer has room for all of them, to take them in when a stage needs
        // the text whole; room never written takes no memory.
        runs.front().out.reserve(LineArranger::capacityFor(m_options, sourceSize, lineCount));
        SilentProgress silent;
        parallel::runTasks(runs.size(), m_state.concurrency.threads, [&](std::size_t k) {
            arrangeRange(runs[k], sourceNormalised, k == 0 ? m_progress : silent, k > 0);
        });

        mendDoubleQuotes(runs);
        parallel::TextPieces arranged(runs.size());
        arranged.front() = runs.front().out.take();
        for (std::size_t k = 1; k < runs.size(); ++k) {
            reconcile(runs[k], runs[k - 1].end, sourceNormalised);
            arranged[k] = runs[k].out.take();
        }
        m_state.quotes = runs.back().end.quotes;
        return arranged;
    }

    // With `checkpoints`, when the state matters, the range notes it on the way.
    void arrangeRange(RangeRun& run, bool sourceNormalised, TypesetProgress& progress,
                      bool checkpoints) {
        if (run.out.empty())
            run.out.reserve(LineArranger::capacityFor(m_options, run.lines.size(), run.lineCount));
        run.end = run.start;
        const bool stateful = m_options.fixQuotes || m_options.keepChapterHeadings;
        LineArranger(m_options, m_isHeading)
            .arrange(run.lines, run.lineCount, sourceNormalised, run.end, run.out, progress,
                     checkpoints && stateful ? &run.checkpoints : nullptr);
    }

    // Whether the two states lead the lines after them to the same result.
    bool sameState(const LineState& a, const LineState& b) const {
        const bool quotesDiffer =
            m_options.fixQuotes && (a.quotes.nextDouble != b.quotes.nextDouble ||
                                    a.quotes.nextSingle != b.quotes.nextSingle);
        const bool headingDiffers = m_options.keepChapterHeadings && a.afterText != b.afterText;
        return !quotesDiffer && !headingDiffers;
    }

    // The first range starts from the engine's state, each other one from a guess of the state
    // that the ranges in front of it leave.
    void guessStarts(std::vector<RangeRun>& runs) const {
        runs.front().start.quotes = m_state.quotes;
        const std::vector<std::size_t> doubleQuotes = countDoubleQuotesBeforeLast(runs);
        QuoteState due = m_state.quotes;
        if (due.nextDouble.empty()) due.nextDouble = openingQuotes().nextDouble;
        for (std::size_t k = 1; k < runs.size(); ++k) {
            runs[k].start = guessStart(runs[k - 1].lines);
            if (!m_options.fixQuotes) continue;
            // An odd number handed out leaves the other one due.
            if (doubleQuotes[k - 1] % 2 != 0) takeOtherDoubleQuote(due);
            runs[k].start.quotes.nextDouble = due.nextDouble;
        }
    }

    // How many double quotes each range but the last hands out (none without the quote stage),
    // counted ahead in pieces side by side. Guessing that the quotes pair up within the ranges
    // is wrong for half the texts whose quotes do not, and mending a range after it costs more.
    std::vector<std::size_t> countDoubleQuotesBeforeLast(const std::vector<RangeRun>& runs) const {
        std::vector<std::size_t> counts(runs.size() - 1);
        if (!m_options.fixQuotes) return counts;
        struct Piece {
            std::size_t range;
            std::string_view lines;
            std::size_t count = 0;
        };
        std::vector<Piece> pieces;
        const parallel::Concurrency& concurrency = m_state.concurrency;
        for (std::size_t k = 0; k < counts.size(); ++k) {
            for (std::string_view lines : parallel::splitAtLineEnds(
                     runs[k].lines, concurrency.threads, concurrency.minRangeBytes))
                pieces.push_back({k, lines});
        }
        const LineArranger arranger(m_options, m_isHeading);
        parallel::runTasks(pieces.size(), concurrency.threads, [&](std::size_t k) {
            pieces[k].count = arranger.countDoubleQuotes(pieces[k].lines);
        });
        for (const Piece& piece : pieces) counts[piece.range] += piece.count;
        return counts;
    }

    // The state most texts are in after the lines before a range: single quotes paired (most
    // lines close what they open), and text before a heading unless the paragraphs are separated
    // anyway or the last line is blank.
    LineState guessStart(std::string_view linesBefore) const {
        LineState guess;
        guess.quotes = m_options.fixQuotes ? openingQuotes() : m_state.quotes;
        const bool separated = m_options.blankLineBetween || m_options.twoBlankLinesBetween;
        if (!separated) {
            const std::size_t lastBreak = linesBefore.rfind(kCrLf);
            const std::string_view lastLine = lastBreak == std::string_view::npos
                                                  ? linesBefore
                                                  : linesBefore.substr(lastBreak + kCrLf.size());
            guess.afterText = m_options.fixLineBreaks || !text::isBlank(lastLine);
        }
        return guess;
    }

    // How many double quotes a range hands out does not depend on the one it starts from, so
    // the one due at each range is known once all are arranged. A range that started from the
    // other one differs only in that every double quote it handed out is the other one of its
    // pair, unless a user's heading rule looks at them: those ranges are mended.
    // Only in whole characters are the quotes known by their place in the result; a range with
    // stray bytes is left to be arranged again.
    void mendDoubleQuotes(std::vector<RangeRun>& runs) const {
        if (!m_options.fixQuotes ||
            (m_options.keepChapterHeadings && !m_isHeading.usesBuiltInRule()))
            return;
        std::vector<RangeRun*> wrong;
        std::string due = runs.front().end.quotes.nextDouble;
        for (std::size_t k = 1; k < runs.size(); ++k) {
            const QuoteState& start = runs[k].start.quotes;
            const QuoteState& end = runs[k].end.quotes;
            if (start.nextDouble != due) wrong.push_back(&runs[k]);
            // An odd number handed out leaves the other one due.
            if (start.nextDouble != end.nextDouble)
                due = due == start.nextDouble ? end.nextDouble : start.nextDouble;
        }
        // A range is checked and mended in pieces cut at line ends, side by side: a line end
        // lies inside no character, so every piece starts one.
        const parallel::Concurrency& concurrency = m_state.concurrency;
        for (RangeRun* run : wrong) {
            if (!parallel::allPiecesHold(parallel::splitAtLineEnds(run->lines, concurrency.threads,
                                                                   concurrency.minRangeBytes),
                                         concurrency.threads, text::holdsOnlyWholeCharacters))
                continue;
            std::string text = run->out.take();
            const std::vector<std::string_view> arranged =
                parallel::splitAtLineEnds(text, concurrency.threads, concurrency.minRangeBytes);
            parallel::runTasks(arranged.size(), concurrency.threads, [&](std::size_t k) {
                const auto offset = static_cast<std::size_t>(arranged[k].data() - text.data());
                pairDoubleQuotesTheOtherWay(std::span(text).subspan(offset, arranged[k].size()),
                                            m_options.cornerQuotes);
            });
            run->out.set(std::move(text));
            takeOtherDoubleQuote(run->start.quotes);
            takeOtherDoubleQuote(run->end.quotes);
            for (LineCheckpoint& checkpoint : run->checkpoints)
                takeOtherDoubleQuote(checkpoint.state.quotes);
        }
    }

    // Makes `run` what arranging it from `actual`, the state its previous range ends in, gives:
    // the quote pairing and the heading's blank line are all that depend on the state. A wrong
    // state seldom lasts long (a single quote that opens in one and closes in the other meets
    // the same state again), so a growing number of the first lines is arranged again, up to
    // an eighth of the range, until the state after them is the one noted there; the rest is
    // kept. Else the whole range is arranged again.
    void reconcile(RangeRun& run, const LineState& actual, bool sourceNormalised) {
        if (sameState(run.start, actual)) return;
        SilentProgress silent;
        for (std::size_t lines = kCheckpointLines;
             lines * 8 <= run.lineCount && lines / kCheckpointLines <= run.checkpoints.size();
             lines *= 2) {
            LineState state = actual;
            text::ByteBuffer head;
            LineArranger(m_options, m_isHeading)
                .arrange(firstLines(run.lines, lines), lines, sourceNormalised, state, head,
                         silent);
            const LineCheckpoint& checkpoint = run.checkpoints[lines / kCheckpointLines - 1];
            if (sameState(state, checkpoint.state)) {
                head.append(run.out.view().substr(checkpoint.arrangedSize));
                run.out = std::move(head);
                run.start = actual;
                return;
            }
        }
        run.start = actual;
        run.out.clear();
        arrangeRange(run, sourceNormalised, silent, false);
    }

    const TypesetOptions& m_options;
    EngineState& m_state;
    TypesetProgress& m_progress;
    std::string_view m_indentation;
    // The rule that tells chapter headings; the main pass and the rejoining ask it alone.
    const ChapterHeadingMatcher m_isHeading;
};

}  // namespace

std::string typesetText(std::string_view input, const TypesetOptions& options, EngineState& state,
                        TypesetProgress& progress, bool batchMode) {
    parallel::TextPieces pieces = Pipeline(options, state, progress).run(input, batchMode);
    return std::move(parallel::wholeText(pieces, state.concurrency));
}

parallel::TextPieces typesetTextInPieces(std::string_view input, const TypesetOptions& options,
                                         EngineState& state, TypesetProgress& progress) {
    return Pipeline(options, state, progress).run(input, false);
}

}  // namespace lumetta::engine
