#pragma once
// `lumetta-cli stats [FILE]`: the six lines of the text statistics window, for scripts.

#include "arguments.h"

namespace lumetta::cli {

int runStatsCommand(const Arguments& arguments);

}  // namespace lumetta::cli
