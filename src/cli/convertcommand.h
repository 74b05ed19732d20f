#pragma once
// `lumetta-cli convert --to traditional|simplified`: converts the input's characters and
// nothing else.

#include "arguments.h"

namespace lumetta::cli {

int runConvertCommand(const Arguments& arguments);

}  // namespace lumetta::cli
