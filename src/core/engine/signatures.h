#pragma once
// Head and tail signatures: date macros, inserting the signatures after a run and removing
// the ones inserted last at the start of the next run.

#include <string>
#include <string_view>

#include "core/engine/enginestate.h"
#include "core/engine/typesetoptions.h"
#include "core/text/bytebuffer.h"

namespace lumetta::engine {

// Replaces "#YYYY", "#MM", "#DD", "#HH", "#II", "#SS" in this order, reading the clock anew
// for each macro. Two-digit fields are zero-padded; the year is not.
std::string expandDateMacros(std::string_view templateText, const LocalClock& clock);

// Removes lastHead from the front, with the CR LF after it when one follows, and lastTail
// from the back when it starts on a character there. The CR LF in front of the tail stays.
void stripOldSignatures(text::ByteBuffer& buffer, const LastSignatures& last);

// Puts the expanded head signature and CR LF in front, CR LF and the tail signature at the
// end, and remembers them in `last`. An empty template leaves its field of `last` alone.
void addSignatures(text::ByteBuffer& buffer, const TypesetOptions& options, LastSignatures& last,
                   const LocalClock& clock);

}  // namespace lumetta::engine
