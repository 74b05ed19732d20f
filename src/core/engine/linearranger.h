#pragma once
// LineArranger: the engine's main pass over a range of whole lines: the noise at the ends of
// each line, the line stages (widths, punctuation, quotes, corner quotes), and each line put
// out with its indentation and the blank lines after it, chapter headings apart.
//
// All that a line's result depends on beyond the line itself is a LineState, so that ranges of
// one text may be arranged side by side, each from the state at its start, and their results
// joined in order.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/chapterheadings.h"
#include "core/engine/enginestate.h"
#include "core/engine/spacenormaliser.h"
#include "core/engine/typesetoptions.h"
#include "core/engine/typesetprogress.h"
#include "core/text/bytebuffer.h"

namespace lumetta::engine {

// What carries over from one line to the next.
struct LineState {
    QuoteState quotes;
    // Whether the last line put out holds text: a heading then needs a blank line in front.
    bool afterText = false;
};

// The state after a number of lines, and how long the arranged text was then.
struct LineCheckpoint {
    LineState state;
    std::size_t arrangedSize = 0;
};

// Lines between two checkpoints.
inline constexpr std::size_t kCheckpointLines = 64;

class LineArranger {
public:
    // `isHeading` must outlive the arranger.
    LineArranger(const TypesetOptions& options, const ChapterHeadingMatcher& isHeading);

    // Appends the arranged lines of `lines` to `out`, carrying `state` along. `lines` is split
    // at CR LF into `lineCount` lines (the empty text is one empty line or none). `normalised`
    // says that its spaces were normalised already (SpaceNormaliser). `progress` hears of the
    // noise pass and the main pass, and of about 200 steps in each. With `checkpoints`, one is
    // added after every kCheckpointLines lines.
    void arrange(std::string_view lines, std::size_t lineCount, bool normalised, LineState& state,
                 text::ByteBuffer& out, TypesetProgress& progress,
                 std::vector<LineCheckpoint>* checkpoints = nullptr);

    // How many double quotes the quote stage hands out while `lines` are arranged, told ahead
    // of arranging them, so that a range of a text can start from the double quote that the
    // ranges in front of it leave due. Exact for lines of whole characters that normalising
    // leaves alone; a guess for others.
    std::size_t countDoubleQuotes(std::string_view lines) const;

    // Room for the arranged form of `byteCount` bytes in `lineCount` lines, so that the result
    // is never moved while it grows.
    static std::size_t capacityFor(const TypesetOptions& options, std::size_t byteCount,
                                   std::size_t lineCount);

private:
    class LineProgress;
    struct KeptPart;

    std::vector<KeptPart> removeNoise(std::string_view source, std::size_t lineCount,
                                      bool normalised, LineProgress& lineProgress);
    std::string_view withoutNoise(std::string_view line) const;
    std::string_view keptText(std::string_view source, const KeptPart& kept);
    bool hasLineStages() const;
    std::string_view applyLineStages(std::string_view line, QuoteState& quotes);
    void arrangeLine(std::string_view line, LineState& state, text::ByteBuffer& out);
    void emitLine(std::string_view line, text::ByteBuffer& out) const;
    void appendSeparatorLines(text::ByteBuffer& out) const;
    void arrangeAmongHeadings(std::string_view line, bool& afterText, text::ByteBuffer& out);

    const TypesetOptions& m_options;
    const ChapterHeadingMatcher& m_isHeading;
    std::string_view m_indentation;
    std::string m_blankLine;
    SpaceNormaliser m_normalise;
    std::string m_staged;
};

}  // namespace lumetta::engine
