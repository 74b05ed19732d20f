#pragma once
// Width conversion of one line (GB18030, no CR LF).

#include <string>
#include <string_view>

namespace lumetta::engine {

// halfWidthForms, then "。" -> ".", "—" -> "-", "“" and "”" -> '"', "’" and "‘" -> "'".
std::string convertToHalfWidth(std::string line);

// fullWidthForms: ASCII letters, digits, punctuation and spaces become full-width.
std::string convertToFullWidth(std::string line);

// What convertToHalfWidth and then convertToFullWidth make of `line`, each only when asked for,
// in one walk into `out`, whose room is reused.
void convertWidths(std::string_view line, bool toHalfWidth, bool toFullWidth, std::string& out);

}  // namespace lumetta::engine
