#pragma once
// The title of a web page, for the news box's check of the answer.

#include <optional>
#include <string>
#include <string_view>

namespace lumetta::web {

// The text between the first "<title ...>" tag and the "</title" after it, letters of the tags
// in any case, exactly as written: no blanks trimmed, no entities decoded, so that a title
// differing only by trailing spaces differs. No title when the page has no complete title
// element. Works on UTF-8 and GB18030 alike: "<" and ">" lie inside no character of either.
std::optional<std::string> pageTitle(std::string_view page);

}  // namespace lumetta::web
