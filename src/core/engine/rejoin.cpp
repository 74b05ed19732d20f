#include "core/engine/rejoin.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/engine/latinletters.h"
#include "core/parallel/lineranges.h"
#include "core/parallel/taskrunner.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

using text::kCrLf;

// Byte index of the first CR LF at or after `from`, or npos.
std::size_t findLineBreak(std::string_view text, std::size_t from) {
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, '\r', text.size() - from);
        if (!found) break;
        const std::size_t cr = static_cast<const char*>(found) - text.data();
        if (cr + 1 < text.size() && text[cr + 1] == '\n') return cr;
        from = cr + 1;
    }
    return std::string_view::npos;
}

// Whether a byte ends some closing mark (with the corner quotes or without); most lines end in
// other bytes and are settled by this test alone.
constexpr std::array<bool, 256> lastBytesOfClosingMarks(bool cornerQuotes) {
    std::array<bool, 256> ends{};
    for (std::string_view mark : kClosingMarks)
        ends[static_cast<unsigned char>(mark.back())] = true;
    if (cornerQuotes)
        for (std::string_view mark : kCornerClosingMarks)
            ends[static_cast<unsigned char>(mark.back())] = true;
    return ends;
}

constexpr auto kEndsClosingMark = lastBytesOfClosingMarks(false);
constexpr auto kEndsClosingMarkOrCorner = lastBytesOfClosingMarks(true);

class ClosingMarks {
public:
    explicit ClosingMarks(bool cornerQuotes)
        : m_cornerQuotes(cornerQuotes),
          m_endingBytes(cornerQuotes ? kEndsClosingMarkOrCorner : kEndsClosingMark) {}

    // Whether the whole character in front of the CR at byte index `cr` is a closing mark. The
    // marks are one or two bytes long, so only those two lengths are tried, and whether a
    // character really starts there is told as startsCharacterByPairs tells it (a trail byte may
    // look like "}" or "]"), `knownStart` with it: the CRs are asked in ascending order.
    bool precede(std::string_view text, std::size_t cr, std::size_t& knownStart) const {
        if (cr == 0 || !m_endingBytes[static_cast<unsigned char>(text[cr - 1])]) return false;
        for (const std::size_t length : {std::size_t{2}, std::size_t{1}}) {
            if (cr < length) continue;
            const std::size_t start = cr - length;
            if (contains(text.substr(start, length)) && startsCharacter(text, start, knownStart))
                return true;
        }
        return false;
    }

private:
    // Every mark starts with a byte that lies inside no character, or with one that may be a
    // trail byte and is followed by no digit, where pairing the bytes in front tells.
    static bool startsCharacter(std::string_view text, std::size_t start, std::size_t& knownStart) {
        return text::isSynchronisingByte(static_cast<unsigned char>(text[start])) ||
               text::startsCharacterByPairs(text, start, knownStart);
    }

    bool contains(std::string_view character) const {
        return std::ranges::find(kClosingMarks, character) != std::end(kClosingMarks) ||
               (m_cornerQuotes &&
                std::ranges::find(kCornerClosingMarks, character) != std::end(kCornerClosingMarks));
    }

    bool m_cornerQuotes;
    const std::array<bool, 256>& m_endingBytes;
};

// Index of the CR of the last CR LF that lies wholly before `end`, or npos.
std::size_t findLineBreakBefore(std::string_view text, std::size_t end) {
    while (end >= kCrLf.size()) {
        const void* found = memrchr(text.data(), '\r', end - 1);
        if (!found) break;
        const std::size_t cr = static_cast<const char*>(found) - text.data();
        if (text[cr + 1] == '\n') return cr;
        end = cr + 1;
    }
    return std::string_view::npos;
}

// Marks the surviving paragraph breaks, in place: a CR LF after kIndentMark becomes
// kParagraphMark together with the marker, a CR LF after a closing mark becomes kParagraphMark
// behind the mark. Each of these patterns ends in the CR LF it consumes and judges only the
// character in front of it, so one pass over the line breaks equals replacing the marker and
// then each closing mark in turn.
//
// No mark is shorter than what it replaces, so the text grows. The character starts are told
// in order from the front, so a first pass notes where the line breaks that survive are, and a
// second moves the text up behind them from the back. Working in the text's own room spares a
// second buffer as large as the text, whose fresh pages cost more than the two passes.
void markParagraphBreaks(std::string& text, const ClosingMarks& closingMarks) {
    const auto keptEndOf = [&](std::size_t cr) {
        const bool afterIndentMark = std::string_view(text).substr(0, cr).ends_with(kIndentMark);
        return afterIndentMark ? cr - kIndentMark.size() : cr;
    };
    std::vector<std::size_t> survivors;  // the CR of each line break that survives, in order
    std::size_t grownSize = text.size();
    std::size_t knownStart = 0;
    for (std::size_t cr = findLineBreak(text, 0); cr != std::string_view::npos;
         cr = findLineBreak(text, cr + 2)) {
        const std::size_t keptEnd = keptEndOf(cr);
        if (keptEnd == cr && !closingMarks.precede(text, cr, knownStart)) continue;
        survivors.push_back(cr);
        grownSize += kParagraphMark.size() - (cr + kCrLf.size() - keptEnd);
    }
    const std::size_t originalSize = text.size();
    text.resize(grownSize);
    // The bytes before `read` are still the original ones: `write` never falls below it.
    std::size_t read = originalSize;
    std::size_t write = grownSize;
    const auto moveUp = [&](std::size_t from, std::size_t to) {
        write -= to - from;
        std::memmove(text.data() + write, text.data() + from, to - from);
    };
    for (auto cr = survivors.rbegin(); cr != survivors.rend(); ++cr) {
        const std::size_t keptEnd = keptEndOf(*cr);  // before the mark may cover kIndentMark
        moveUp(*cr + kCrLf.size(), read);
        write -= kParagraphMark.size();
        std::memcpy(text.data() + write, kParagraphMark.data(), kParagraphMark.size());
        read = keptEnd;
    }
    moveUp(0, read);
}

// Tells, where a line break is removed, whether one ASCII space takes its place: when the
// character in front of it and the one behind it are both Latin letters or digits, so that
// words of Latin script broken over lines do not run together. The character in front is
// that of the text joined so far; it is found walking forward once over that text, which
// only grows behind the characters already walked (save for the CRs that a later line feed
// takes away). One joiner serves one pass over one text.
class LatinJoiner {
public:
    explicit LatinJoiner(bool enabled) : m_enabled(enabled) {}

    // `joined`: the text in front of the removed bytes as it stands; `next`: the text behind.
    bool wantsSpace(std::string_view joined, std::string_view next) {
        if (!m_enabled || joined.empty() || next.empty()) return false;
        return isLatinLetterOrDigit(next.substr(0, text::charLength(next, 0))) &&
               isLatinLetterOrDigit(joined.substr(lastCharStart(joined)));
    }

private:
    std::size_t lastCharStart(std::string_view joined) {
        // A character is told by at most its first four bytes. One that starts four bytes
        // before the end, not counting trailing CRs that may still go, stays what it is
        // however the text goes on; the next walk resumes at the last such character.
        const std::size_t lastNotCr = joined.find_last_not_of('\r');
        const std::size_t firmEnd = lastNotCr == std::string_view::npos ? 0 : lastNotCr + 1;
        std::size_t start = m_firmStart;
        for (std::size_t pos = m_firmStart; pos < joined.size();
             pos += text::charLength(joined, pos)) {
            start = pos;
            if (pos + 4 <= firmEnd) m_firmStart = pos;
        }
        return start;
    }

    bool m_enabled;
    std::size_t m_firmStart = 0;  // a character start that no later text changes
};

// Deletes every occurrence of `pattern` left to right, in place. The pattern starts with CR,
// which never lies inside a character, so a byte search finds whole characters only.
void eraseAll(std::string& text, std::string_view pattern, bool latinSpace) {
    std::size_t write = text.find(pattern);
    if (write == std::string::npos) return;
    LatinJoiner joiner(latinSpace);
    // Bytes at and after `read` are still the original ones, since `write` never passes it;
    // a space takes less room than the pattern.
    for (std::size_t read = write + pattern.size();;) {
        if (read < text.size() && joiner.wantsSpace(std::string_view(text).substr(0, write),
                                                    std::string_view(text).substr(read)))
            text[write++] = ' ';
        if (read >= text.size()) break;
        const std::size_t end = std::min(text.find(pattern, read), text.size());
        std::memmove(text.data() + write, text.data() + read, end - read);
        write += end - read;
        read = end + pattern.size();
    }
    text.resize(write);
}

// Deletes CR LF until none is left, in place. Deleting a CR LF can only bring a CR in front
// of an LF, so an LF that arrives right after a kept CR cancels it, as a stack would.
void deleteLineBreaks(std::string& text, bool latinSpace) {
    std::size_t write = text.find('\n');
    if (write == std::string::npos) return;
    LatinJoiner joiner(latinSpace);
    for (std::size_t read = write; read < text.size();) {
        const std::size_t lf = std::min(text.find('\n', read), text.size());
        std::memmove(text.data() + write, text.data() + read, lf - read);
        write += lf - read;
        if (lf == text.size()) break;
        if (write > 0 && text[write - 1] == '\r') {
            --write;
            if (joiner.wantsSpace(std::string_view(text).substr(0, write),
                                  std::string_view(text).substr(lf + 1)))
                text[write++] = ' ';
        } else {
            text[write++] = '\n';
        }
        read = lf + 1;
    }
    text.resize(write);
}

// How many blank lines the options put between paragraphs.
std::size_t blankLinesBetween(const TypesetOptions& options) {
    return options.twoBlankLinesBetween ? 2 : options.blankLineBetween ? 1 : 0;
}

// CR LF, followed by the blank lines that the options ask for.
std::string paragraphSeparator(std::string_view indentation, const TypesetOptions& options) {
    const std::string crLf(kCrLf);
    const std::string ind(indentation);
    if (options.twoBlankLinesBetween)
        return options.indentBlankLines ? crLf + ind + crLf + ind + crLf : crLf + crLf + crLf + ind;
    if (options.blankLineBetween)
        return options.indentBlankLines ? crLf + ind + crLf : crLf + crLf + ind;
    return crLf;
}

// Turns the marks into separators, in place. Replacing "mark, indentation, mark" by one mark
// until none is left merges every chain of marks that only the indentation separates into its
// first mark, so each chain gives one separator; `afterMark` says that the text follows a mark. The
// writing never overtakes the reading while the separator is no longer than the mark, which holds
// for every indentation the options produce; a longer separator is written into a buffer of its
// own.
void placeSeparators(std::string& text, std::string_view indentation, std::string_view separator,
                     bool afterMark) {
    std::string grown;
    if (separator.size() > kParagraphMark.size()) {
        std::size_t marks = 0;
        for (std::size_t mark = text.find(kParagraphMark); mark != std::string::npos;
             mark = text.find(kParagraphMark, mark + kParagraphMark.size()))
            ++marks;
        grown.resize(text.size() + marks * (separator.size() - kParagraphMark.size()));
    }
    std::string& out = grown.empty() ? text : grown;
    std::size_t write = 0;
    const auto put = [&](std::string_view bytes) {
        std::memmove(out.data() + write, bytes.data(), bytes.size());
        write += bytes.size();
    };
    std::size_t copied = 0;
    for (std::size_t mark = text.find(kParagraphMark); mark != std::string::npos;
         mark = text.find(kParagraphMark, copied)) {
        const std::string_view between = std::string_view(text).substr(copied, mark - copied);
        if (!afterMark || between != indentation) {
            put(between);
            put(separator);
        }
        afterMark = true;
        copied = mark + kParagraphMark.size();
    }
    put(std::string_view(text).substr(copied));
    out.resize(write);
    if (&out != &text) text = std::move(out);
}

// Rejoins a text that holds no chapter heading (or one stretch between headings, or a piece of
// one cut by paragraphCuts: `afterMark` for all but the first).
void rejoinStretch(std::string& text, std::string_view indentation, const TypesetOptions& options,
                   bool afterMark = false) {
    markParagraphBreaks(text, ClosingMarks(options.cornerQuotes));
    // Every other line break goes; one that opens an indented line (or a blank line made of
    // the indentation) takes the indentation with it, which the separator puts back.
    const bool latinSpace = options.latinSpaceAtJoins;
    eraseAll(text, "\r\n\xA1\xA1\xA1\xA1", latinSpace);  // "\r\n　　"
    eraseAll(text, "\r\n    ", latinSpace);
    deleteLineBreaks(text, latinSpace);
    placeSeparators(text, indentation, paragraphSeparator(indentation, options), afterMark);
}

// Index just past the first line break of `text` that a closing mark keeps, or npos. `text`
// starts a line.
std::size_t endOfFirstKeptBreak(std::string_view text, const ClosingMarks& closingMarks) {
    std::size_t knownStart = 0;
    for (std::size_t cr = findLineBreak(text, 0); cr != std::string_view::npos;
         cr = findLineBreak(text, cr + kCrLf.size()))
        if (closingMarks.precede(text, cr, knownStart)) return cr + kCrLf.size();
    return std::string_view::npos;
}

// Whether `text` ends in a line break that a closing mark keeps. Its last line starts a
// character, so the mark is told from that line alone.
bool endsInKeptBreak(std::string_view text, const ClosingMarks& closingMarks) {
    if (!text.ends_with(kCrLf)) return false;
    const std::size_t breakBefore = text.substr(0, text.size() - kCrLf.size()).rfind(kCrLf);
    const std::string_view line =
        text.substr(breakBefore == std::string_view::npos ? 0 : breakBefore + kCrLf.size());
    std::size_t knownStart = 0;
    return closingMarks.precede(line, line.size() - kCrLf.size(), knownStart);
}

// How far a cut between `before` and `after` (which starts a line) moves into `after` so that
// both sides rejoin apart: nowhere when a closing mark keeps the line break `before` ends in,
// else to the end of the first line break in `after` that one keeps; npos when none does.
std::size_t shiftToKeptBreak(std::string_view before, std::string_view after,
                             const ClosingMarks& closingMarks) {
    return endsInKeptBreak(before, closingMarks) ? 0 : endOfFirstKeptBreak(after, closingMarks);
}

// Where a stretch may be cut so that its pieces rejoin apart as they do together: right after
// a line break that survives for the closing mark in front of it. The piece before then ends in
// the paragraph mark, across which none of the later steps looks: they all start with CR or LF,
// or look at the character in front of one, and the mark ends in "$". The piece after starts a
// line, so its characters are told alike, and follows a mark, as placeSeparators is told.
// At most `parts` - 1 cuts, the first such line break after each share of the text.
std::vector<std::size_t> cutsAtKeptBreaks(std::string_view text, std::size_t parts,
                                          const ClosingMarks& closingMarks) {
    std::vector<std::size_t> cuts;
    std::size_t from = 0;
    for (std::size_t part = 1; part < parts; ++part) {
        const std::size_t cr = findLineBreak(text, std::max(from, text.size() / parts * part));
        if (cr == std::string_view::npos) break;
        const std::size_t lineStart = cr + kCrLf.size();
        const std::size_t shift =
            shiftToKeptBreak(text.substr(0, lineStart), text.substr(lineStart), closingMarks);
        if (shift == std::string_view::npos || lineStart + shift == text.size()) break;
        from = lineStart + shift;
        cuts.push_back(from);
    }
    return cuts;
}

// About one cut per thread; with minRangeBytes 0, texts of any size are cut.
std::vector<std::size_t> paragraphCuts(std::string_view text,
                                       const parallel::Concurrency& concurrency,
                                       const ClosingMarks& closingMarks) {
    return cutsAtKeptBreaks(
        text, parallel::pieceCount(text.size(), concurrency.threads, concurrency.minRangeBytes),
        closingMarks);
}

// The size of the blocks that rejoinStretchInBlocks rejoins one at a time: a small share of a
// processor's cache, so that a block and its growth stay there through every pass. With
// minRangeBytes 0 (the tests' setting), every line break that a closing mark keeps ends a block.
std::size_t blockBytesFor(const parallel::Concurrency& concurrency) {
    return concurrency.minRangeBytes / 4;
}

// rejoinStretch on `text` from `from` on, in blocks of about `blockBytes` cut as paragraphCuts
// cuts (0: at every such line break), each rejoined in a scratch buffer and written back in
// place, in front of the bytes still to read. The five passes of the rejoining then walk a
// block in the processor's cache rather than the whole text five times. Should a block come
// out longer than the room in front of the rest, the rest is rejoined in one piece.
void rejoinStretchInBlocks(std::string& text, std::size_t from, std::string_view indentation,
                           const TypesetOptions& options, bool afterMark, std::size_t blockBytes) {
    const std::string_view rest = std::string_view(text).substr(from);
    std::vector<std::size_t> ends =
        cutsAtKeptBreaks(rest, blockBytes == 0 ? rest.size() : rest.size() / blockBytes,
                         ClosingMarks(options.cornerQuotes));
    if (ends.empty()) {
        text.erase(0, from);
        rejoinStretch(text, indentation, options, afterMark);
        return;
    }
    ends.push_back(rest.size());
    std::string block;
    std::size_t write = 0;
    std::size_t read = from;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const std::size_t end = from + ends[k];
        block.assign(text, read, end - read);
        rejoinStretch(block, indentation, options, afterMark || k > 0);
        if (write + block.size() > end) {
            std::string unread(text, end);
            rejoinStretch(unread, indentation, options, true);
            text.resize(write);
            text += block;
            text += unread;
            return;
        }
        std::memcpy(text.data() + write, block.data(), block.size());
        write += block.size();
        read = end;
    }
    text.resize(write);
}

// rejoinStretch on the pieces that paragraphCuts gives, side by side, joined in order. The
// first piece stays in the text's own room. The others get room for twice their size: marking
// the paragraph breaks makes a piece grow a little (17 bytes for each paragraph), and moving it
// for that would cost as much time and memory as the piece; room never written takes no memory.
void rejoinStretchInPieces(std::string& text, std::string_view indentation,
                           const TypesetOptions& options,
                           const parallel::Concurrency& concurrency) {
    const std::vector<std::size_t> cuts =
        paragraphCuts(text, concurrency, ClosingMarks(options.cornerQuotes));
    const std::size_t blockBytes = blockBytesFor(concurrency);
    if (cuts.empty()) {
        rejoinStretchInBlocks(text, 0, indentation, options, false, blockBytes);
        return;
    }
    std::vector<std::string> pieces(cuts.size() + 1);
    parallel::runTasks(cuts.size(), concurrency.threads, [&](std::size_t k) {
        const std::size_t end = k + 1 < cuts.size() ? cuts[k + 1] : text.size();
        pieces[k + 1].reserve(2 * (end - cuts[k]));
        pieces[k + 1].assign(text, cuts[k], end - cuts[k]);
    });
    text.resize(cuts.front());
    pieces.front() = std::move(text);
    parallel::runTasks(pieces.size(), concurrency.threads, [&](std::size_t k) {
        rejoinStretchInBlocks(pieces[k], 0, indentation, options, k > 0, blockBytes);
    });
    text = parallel::joinInOrder(pieces, {}, concurrency);
}

// Moves each boundary between two pieces as paragraphCuts moves its cuts (shiftToKeptBreak):
// the head of the piece after goes to the end of the piece before. Returns how long each
// piece's head was, which the caller removes. A piece with no line break that a closing mark
// keeps joins the piece before it, and empty pieces go.
std::vector<std::size_t> moveBoundariesToKeptBreaks(parallel::TextPieces& pieces,
                                                    const ClosingMarks& closingMarks) {
    std::erase_if(pieces, [](const std::string& piece) { return piece.empty(); });
    if (pieces.empty()) pieces.emplace_back();
    std::vector<std::size_t> heads(pieces.size());
    for (std::size_t k = 1; k < pieces.size();) {
        std::string& before = pieces[k - 1];
        const std::size_t head = shiftToKeptBreak(before, pieces[k], closingMarks);
        if (head == std::string_view::npos) {
            before += pieces[k];
            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(k));
            heads.erase(heads.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        before.append(pieces[k], 0, head);
        heads[k] = head;
        ++k;
    }
    return heads;
}

// The text without its blank lines at the front (`front`) and at the back (`back`).
std::string_view withoutBlankLines(std::string_view text, bool front, bool back) {
    while (front && !text.empty()) {
        const std::size_t cr = findLineBreak(text, 0);
        if (!text::isBlank(text.substr(0, cr))) break;
        text.remove_prefix(cr == std::string_view::npos ? text.size() : cr + kCrLf.size());
    }
    while (back && !text.empty()) {
        const std::size_t cr = findLineBreakBefore(text, text.size());
        const std::size_t lineStart = cr == std::string_view::npos ? 0 : cr + kCrLf.size();
        if (!text::isBlank(text.substr(lineStart))) break;
        text.remove_suffix(text.size() - (cr == std::string_view::npos ? 0 : cr));
    }
    return text;
}

// An indent marker in front of the line break that a heading keeps disappears, as it does in
// front of any paragraph break.
std::string_view withoutIndentMark(std::string_view text) {
    if (text.ends_with(kIndentMark)) text.remove_suffix(kIndentMark.size());
    return text;
}

// The text as stretches between chapter headings, each rejoined on its own, and the headings,
// trimmed, between them: a heading follows CR LF and at least one blank line (at least as many
// as between paragraphs), and the usual blank lines follow it. The blank lines that stood
// around a heading give way to these. Returns false, leaving the text alone, when no line is
// a heading.
bool rejoinAroundHeadings(std::string& text, std::string_view indentation,
                          const TypesetOptions& options, const HeadingRule& isHeading) {
    const std::string blankLine =
        std::string(options.indentBlankLines ? indentation : std::string_view()) +
        std::string(kCrLf);
    const std::size_t blankLines = blankLinesBetween(options);
    std::string afterHeading(kCrLf);
    for (std::size_t i = 0; i < blankLines; ++i) afterHeading += blankLine;
    std::string beforeHeading(kCrLf);
    for (std::size_t i = 0; i < std::max<std::size_t>(blankLines, 1); ++i)
        beforeHeading += blankLine;

    const std::string_view whole(text);
    std::string out;
    std::string stretch;
    const auto appendStretch = [&](std::string_view lines) {
        if (lines.empty()) return;
        stretch.assign(lines);
        rejoinStretch(stretch, indentation, options);
        if (!out.empty()) out += afterHeading;
        out += stretch;
    };
    bool found = false;
    std::size_t stretchStart = 0;  // where the lines after the last heading start
    for (std::size_t start = 0;;) {
        const std::size_t cr = findLineBreak(whole, start);
        const std::size_t end = cr == std::string_view::npos ? whole.size() : cr;
        const std::string_view line = whole.substr(start, end - start);
        if (isHeading(line)) {
            if (!found) out.reserve(text.size());
            // The lines in front, without the CR LF in front of the heading.
            const std::string_view before =
                start > stretchStart
                    ? whole.substr(stretchStart, start - kCrLf.size() - stretchStart)
                    : std::string_view();
            appendStretch(withoutBlankLines(
                withoutIndentMark(withoutBlankLines(before, found, true)), false, true));
            if (!out.empty()) out += beforeHeading;
            out += text::trimSpaces(withoutIndentMark(line));
            found = true;
            stretchStart = cr == std::string_view::npos ? whole.size() : cr + kCrLf.size();
        }
        if (cr == std::string_view::npos) break;
        start = cr + kCrLf.size();
    }
    if (!found) return false;
    appendStretch(withoutBlankLines(whole.substr(stretchStart), true, false));
    text = std::move(out);
    return true;
}

}  // namespace

void rejoinParagraphsInPlace(std::string& text, std::string_view indentation,
                             const TypesetOptions& options, const HeadingRule& isHeading,
                             const parallel::Concurrency& concurrency) {
    if (options.keepChapterHeadings && rejoinAroundHeadings(text, indentation, options, isHeading))
        return;
    rejoinStretchInPieces(text, indentation, options, concurrency);
}

void rejoinParagraphPieces(parallel::TextPieces& pieces, std::string_view indentation,
                           const TypesetOptions& options, const HeadingRule& isHeading,
                           const parallel::Concurrency& concurrency) {
    if (options.keepChapterHeadings || pieces.size() < 2) {
        rejoinParagraphsInPlace(parallel::wholeText(pieces, concurrency), indentation, options,
                                isHeading, concurrency);
        return;
    }
    const std::vector<std::size_t> heads =
        moveBoundariesToKeptBreaks(pieces, ClosingMarks(options.cornerQuotes));
    parallel::runTasks(pieces.size(), concurrency.threads, [&](std::size_t k) {
        rejoinStretchInBlocks(pieces[k], heads[k], indentation, options, k > 0,
                              blockBytesFor(concurrency));
    });
}

std::string rejoinParagraphs(std::string_view text, std::string_view indentation,
                             const TypesetOptions& options, const HeadingRule& isHeading,
                             const parallel::Concurrency& concurrency) {
    std::string rejoined(text);
    rejoinParagraphsInPlace(rejoined, indentation, options, isHeading, concurrency);
    return rejoined;
}

}  // namespace lumetta::engine
