#pragma once
// typesetText: the engine. One whole text (GB18030, CR LF line breaks) in, the typeset text
// out, with the stages that the options switch on in their fixed order. Every input yields a
// text; there is no error path.

#include <string>
#include <string_view>

#include "core/engine/enginestate.h"
#include "core/engine/typesetoptions.h"
#include "core/engine/typesetprogress.h"
#include "core/parallel/lineranges.h"

namespace lumetta::engine {

std::string typesetText(std::string_view input, const TypesetOptions& options, EngineState& state,
                        TypesetProgress& progress, bool batchMode = false);

// The same text in pieces, to be put one after the other: with the options that leave the
// lines apart, a large text arranged on several cores comes out a piece per range, unjoined.
parallel::TextPieces typesetTextInPieces(std::string_view input, const TypesetOptions& options,
                                         EngineState& state, TypesetProgress& progress);

}  // namespace lumetta::engine
