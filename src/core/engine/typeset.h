#pragma once
// typesetText: the engine. One whole text (GB18030, CR LF line breaks) in, the typeset text
// out, with the stages that the options switch on in their fixed order. Every input yields a
// text; there is no error path.

#include <string>
#include <string_view>

#include "core/engine/enginestate.h"
#include "core/engine/typesetoptions.h"
#include "core/engine/typesetprogress.h"

namespace lumetta::engine {

std::string typesetText(std::string_view input, const TypesetOptions& options, EngineState& state,
                        TypesetProgress& progress, bool batchMode = false);

}  // namespace lumetta::engine
