#pragma once
// Punctuation repair of one line (GB18030, no CR LF): ellipses, stray dots, parentheses,
// ASCII marks after Chinese text, book-title marks. Keeps no state.

#include <string>

namespace lumetta::engine {

std::string repairPunctuation(std::string line);

}  // namespace lumetta::engine
