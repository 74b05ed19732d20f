#pragma once
// The text of a web page as a browser shows it, for the open-web-page window's text mode.
//
// UTF-8 in, UTF-8 out with LF line ends. The page is parsed by libxml2's HTML parser, which
// mends malformed markup (unclosed tags, stray end tags) the way browsers do and decodes
// entities, named, decimal and hexadecimal. What the parser does not know stays as written.
// No CSS is applied: elements are block or inline by their names alone.

#include <string>
#include <string_view>

namespace lumetta::web {

// The text `html` shows:
// - the head (title included), scripts, styles, <noscript>, <template> and comments give
//   nothing;
// - outside <pre>, every run of ASCII blanks (the source's line breaks among them) reads as
//   one space, and none is kept at the start or end of a line;
// - each start and end of a block element (p, div, li, h1-h6, tr, ul, table...) is a line
//   break, and breaks that meet count once: blocks never leave a blank line;
// - each <br> is a line break of its own, so that "a<br><br>b" leaves a blank line;
// - the cells of a table row are separated by a TAB, an empty cell's included;
// - a <pre> keeps its spaces and line breaks exactly, less the line break right after its
//   start tag, which belongs to the markup;
// - &nbsp; is an ordinary space, which the editor and the typesetter treat as any other;
// - the text starts with its first line that is not blank and has no trailing blanks.
// The charset the page declares is ignored: `html` is UTF-8 already. Throws
// std::runtime_error when the parser gives no document.
std::string pageText(std::string_view html);

}  // namespace lumetta::web
