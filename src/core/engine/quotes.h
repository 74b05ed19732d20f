#pragma once
// Quote repair of one line (GB18030, no CR LF): every quotation mark is reduced to ASCII and
// curly quotes are handed out again, pairing across lines through QuoteState.

#include <string>

#include "core/engine/enginestate.h"

namespace lumetta::engine {

std::string repairQuotes(std::string line, QuoteState& state);

}  // namespace lumetta::engine
