#pragma once
// Quote repair of one line (GB18030, no CR LF): every quotation mark is reduced to ASCII and
// curly quotes are handed out again, pairing across lines through QuoteState. With
// `cornerForms` the corner quotes 「 」 『 』 count as quotation marks too: a text set with them
// (cornerQuotes) has its quotes repaired anew on a later run, as one with curly quotes has.

#include <string>

#include "core/engine/enginestate.h"

namespace lumetta::engine {

std::string repairQuotes(std::string line, QuoteState& state, bool cornerForms = false);

}  // namespace lumetta::engine
