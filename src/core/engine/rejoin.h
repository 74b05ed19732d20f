#pragma once
// Paragraph rejoining of a whole typeset text (GB18030, CR LF): line breaks after a closing
// mark end a paragraph, every other break is removed, and the paragraph breaks are rebuilt
// with the separator that the blank-line options ask for.
//
// With keepChapterHeadings, a chapter heading stays a line of its own: the text between two
// headings is rejoined on its own, and the headings stand between those stretches with blank
// lines around them.
//
// Paragraph breaks come from the closing marks alone: the engine never places kIndentMark.
// A kIndentMark that the text itself holds right before a CR LF is still honoured: the pair
// becomes a paragraph break and the marker disappears.

#include <functional>
#include <string>
#include <string_view>

#include "core/engine/chapterheadings.h"
#include "core/engine/typesetoptions.h"
#include "core/parallel/concurrency.h"
#include "core/parallel/lineranges.h"

namespace lumetta::engine {

// "$Xenvoq$行为艺术二$": stands for a surviving paragraph break while the others are removed.
inline constexpr std::string_view kParagraphMark =
    "$Xenvoq$\xD0\xD0\xCE\xAA\xD2\xD5\xCA\xF5\xB6\xFE$";
// "$Xenvoq$行为艺术$": followed by CR LF, keeps that line break as a paragraph break.
inline constexpr std::string_view kIndentMark = "$Xenvoq$\xD0\xD0\xCE\xAA\xD2\xD5\xCA\xF5$";

// The closing marks: a line that ends in one of them ends its paragraph.
// 。 ？ . ? ! ！ } 】 ] > 》 ” ' : ： ’
inline constexpr std::string_view kClosingMarks[] = {
    "\xA1\xA3", "\xA3\xBF", ".",        "?",        "!", "\xA3\xA1", "}",        "\xA1\xBF",
    "]",        ">",        "\xA1\xB7", "\xA1\xB1", "'", ":",        "\xA3\xBA", "\xA1\xAF",
};

// With cornerQuotes the corner quotes 」 』 close a paragraph as ” and ’ do.
inline constexpr std::string_view kCornerClosingMarks[] = {"\xA1\xB9", "\xA1\xBB"};

// Tells whether a line (GB18030, without its CR LF) is a chapter heading.
using HeadingRule = std::function<bool(std::string_view line)>;

// Removes every line break that does not follow a closing mark (or kIndentMark), collapses
// paragraph breaks that only the indentation separates, and turns each remaining paragraph
// break into CR LF plus the blank lines that blankLineBetween or twoBlankLinesBetween ask for
// (made of `indentation` under indentBlankLines). With latinSpaceAtJoins, a removed line break
// between two Latin letters or digits leaves one ASCII space. With keepChapterHeadings, the
// lines that `isHeading` accepts stand alone, trimmed, after at least one blank line (none at
// the start of the text). Linear in the length of the text. Without chapter headings, a large
// text is rejoined in pieces side by side, as `concurrency` allows.
std::string rejoinParagraphs(std::string_view text, std::string_view indentation,
                             const TypesetOptions& options,
                             const HeadingRule& isHeading = isChapterHeading,
                             const parallel::Concurrency& concurrency = {1});

// The same on `text` itself, in the room it has where that suffices.
void rejoinParagraphsInPlace(std::string& text, std::string_view indentation,
                             const TypesetOptions& options,
                             const HeadingRule& isHeading = isChapterHeading,
                             const parallel::Concurrency& concurrency = {1});

// The same on a text in pieces, each but the last ending in CR LF or empty; the pieces stay apart.
// Without chapter headings, each boundary between two pieces first moves on to the end of the next
// line break that a closing mark keeps, and the pieces are rejoined where they lie, side by side,
// without a copy of the whole text. With chapter headings, or in one piece, the text is rejoined
// whole.
void rejoinParagraphPieces(parallel::TextPieces& pieces, std::string_view indentation,
                           const TypesetOptions& options,
                           const HeadingRule& isHeading = isChapterHeading,
                           const parallel::Concurrency& concurrency = {1});

}  // namespace lumetta::engine
