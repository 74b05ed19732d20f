#pragma once
// splitAtLineEnds: a text cut at CR LF into ranges of whole lines, for work that goes line by
// line and may therefore run on the ranges side by side. CR and LF are never trail bytes in
// GB18030 or UTF-8, so every CR LF pair found in the bytes is a line break.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parallel/concurrency.h"

namespace lumetta::parallel {

// The text as ranges r0, r1, … with text == r0 + CR LF + r1 + CR LF + …: the CR LF between
// two ranges belongs to neither, so every range splits into the same lines that it holds in
// the text (an empty range is one empty line). About `parts` ranges of similar size, fewer when
// a range would fall under `minBytes`, and one range (the whole text) for a text too small to
// cut; with `minBytes` 0, every line is a range.
std::vector<std::string_view> splitAtLineEnds(std::string_view text, std::size_t parts,
                                              std::size_t minBytes);

// The text as pieces p0, p1, … with text == p0 + p1 + …, each but the last ending in a line
// feed: for file bytes in GB18030 or UTF-8, where a line feed is never part of another
// character. About `parts` pieces of similar size, fewer when one would fall under `minBytes`.
std::vector<std::string_view> splitAfterLineFeeds(std::string_view text, std::size_t parts,
                                                  std::size_t minBytes);

// Whether `holds` is true of every piece, the pieces checked side by side on up to `threads`
// threads.
bool allPiecesHold(const std::vector<std::string_view>& pieces, unsigned threads,
                   const std::function<bool(std::string_view)>& holds);

// The parts joined in order with `separator` between them, in the first part's room; each
// part is emptied on the way. The later parts are copied in spans side by side, as
// `concurrency` allows: for a text of megabytes, the copy and the fresh pages it fills take a
// millisecond or more on one thread.
std::string joinInOrder(std::vector<std::string>& parts, std::string_view separator = {},
                        const Concurrency& concurrency = {1});

// A text in pieces, to be put one after the other: a large text worked on side by side comes
// out a piece per range, which a caller that writes it out need not join.
using TextPieces = std::vector<std::string>;

// The pieces as one text, joined in place: afterwards they are that one piece (an empty text
// when there were none).
std::string& wholeText(TextPieces& pieces, const Concurrency& concurrency);

// `transform` applied to the ranges of `text` side by side, the results joined in order with
// CR LF between them: the same as `transform(text)` for a transform that works line by line
// and keeps each CR LF that stands between two lines.
std::string transformLineRanges(std::string_view text, const Concurrency& concurrency,
                                const std::function<std::string(std::string_view)>& transform);

}  // namespace lumetta::parallel
