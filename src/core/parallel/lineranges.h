#pragma once
// splitAtLineEnds: a text cut at CR LF into ranges of whole lines, for work that goes line by
// line and may therefore run on the ranges side by side. CR and LF are never trail bytes in
// GB18030 or UTF-8, so every CR LF pair found in the bytes is a line break.

#include <cstddef>
#include <string_view>
#include <vector>

namespace lumetta::parallel {

// The text as ranges r0, r1, … with text == r0 + CR LF + r1 + CR LF + …: the CR LF between
// two ranges belongs to neither, so every range splits into the same lines that it holds in
// the text (an empty range is one empty line). About `parts` ranges of similar size, fewer when
// a range would fall under `minBytes`, and one range (the whole text) for a text too small to
// cut; with `minBytes` 0, every line is a range.
std::vector<std::string_view> splitAtLineEnds(std::string_view text, std::size_t parts,
                                              std::size_t minBytes);

}  // namespace lumetta::parallel
