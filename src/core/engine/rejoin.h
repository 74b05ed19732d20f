#pragma once
// Paragraph rejoining of a whole typeset text (GB18030, CR LF): line breaks after a closing
// mark end a paragraph, every other break is removed, and the paragraph breaks are rebuilt
// with the separator that the blank-line options ask for.

#include <string>
#include <string_view>

#include "engine/typesetoptions.h"

namespace lumetta::engine {

// Reads blankLineBetween, twoBlankLinesBetween and indentBlankLines of `options`.
std::string rejoinParagraphs(std::string_view text, std::string_view indentation,
                             const TypesetOptions& options);

}  // namespace lumetta::engine
