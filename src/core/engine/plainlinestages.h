#pragma once
// The line stages in one walk, for lines of plain characters: where the width conversion
// widens every ASCII character, the punctuation stage is left nothing to convert but the
// full-width dots, and the quote stage nothing to decide but the next quote by the characters
// on either side of it, so each character can be settled as the walk puts it out. A line with
// what only the stages one after the other settle (stray bytes, four-byte characters, two
// full stops or commas in a row, a full stop after an ellipsis) is left to them.

#include <string>
#include <string_view>

#include "core/engine/enginestate.h"
#include "core/engine/typesetoptions.h"

namespace lumetta::engine {

// Whether the walk serves `options`: the full-width conversion with the punctuation repair or
// the quote repair, without corner quotes.
bool plainLineStagesServe(const TypesetOptions& options);

// What convertWidths, repairPunctuation and repairQuotes, as `options` ask for them, make of
// `line`, in `out`, whose room is reused; `quotes` moves on as the quote stage moves it. False,
// with `quotes` as it was and `out` unspecified, for a line left to the stages, and for every
// line under options that the walk does not serve.
bool applyPlainLineStages(std::string_view line, const TypesetOptions& options, QuoteState& quotes,
                          std::string& out);

}  // namespace lumetta::engine
