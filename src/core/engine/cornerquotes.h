#pragma once
// Corner quotes for one line (GB18030, no CR LF): “ ” become 「 」 and ‘ ’ become 『 』, as texts
// set for readers in Taiwan and Hong Kong and many novels quote. A ’ between two Latin letters
// is an apostrophe ("don’t") and stays.

#include <string>

namespace lumetta::engine {

std::string useCornerQuotes(std::string line);

}  // namespace lumetta::engine
