#pragma once
// `lumetta-cli [typeset]`: typesets the inputs with the options the arguments resolve to.
// All inputs share one EngineState, as a batch run does. Each input is typeset
// `arguments.passes` times; every pass after the first starts quote pairing afresh, as an
// editor run does, while the last signatures carry over so that they are replaced, not stacked.

#include "arguments.h"

namespace lumetta::cli {

int runTypesetCommand(const Arguments& arguments);

}  // namespace lumetta::cli
