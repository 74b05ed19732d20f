#pragma once
// Chapter headings: the short lines that open a chapter ("第一章 初入山门", "楔子", "Chapter 3").
// Typesetting keeps them apart from the paragraphs around them, and the window lists them.

#include <string_view>

namespace lumetta::engine {

// Whether `line` (GB18030, without its line break) is a chapter heading by the built-in rule.
bool isChapterHeading(std::string_view line);

}  // namespace lumetta::engine
