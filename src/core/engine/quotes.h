#pragma once
// Quote repair of one line (GB18030, no CR LF): every quotation mark is reduced to ASCII and
// curly quotes are handed out again, pairing across lines through QuoteState. With
// `cornerForms` the corner quotes 「 」 『 』 count as quotation marks too: a text set with them
// (cornerQuotes) has its quotes repaired anew on a later run, as one with curly quotes has.

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "core/engine/enginestate.h"

namespace lumetta::engine {

// The curly quotes that the quote stage hands out.
inline constexpr std::string_view kOpeningDouble = "\xA1\xB0";  // “
inline constexpr std::string_view kClosingDouble = "\xA1\xB1";  // ”
inline constexpr std::string_view kOpeningSingle = "\xA1\xAE";  // ‘
inline constexpr std::string_view kClosingSingle = "\xA1\xAF";  // ’

std::string repairQuotes(std::string line, QuoteState& state, bool cornerForms = false);

// How many double quotes repairQuotes hands out over the lines of `text` (split at CR LF), told
// without repairing them, when their quote forms are whole characters. `kept` tells whether
// the ASCII double quote at a byte index of `text` reaches the quote stage: what comes before
// it may take some away.
std::size_t countDoubleQuotes(std::string_view text, bool cornerForms,
                              const std::function<bool(std::size_t)>& kept);

// The state in which the next quote of either kind opens.
QuoteState openingQuotes();

// Mends `text`, lines of whole characters whose quotes were repaired from the other double
// quote than the one due (and then set in corner quotes if `cornerQuotes`): every double quote
// handed out becomes the other one of its pair. Every double quote in such lines was handed
// out, and the single quotes do not depend on them. With stray bytes, where a quote was found
// is not told by the result.
void pairDoubleQuotesTheOtherWay(std::span<char> text, bool cornerQuotes);

// The state with the other double quote due.
void takeOtherDoubleQuote(QuoteState& state);

}  // namespace lumetta::engine
