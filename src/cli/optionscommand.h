#pragma once
// `lumetta-cli options`: lists the options that the source options resolve to, in UTF-8: a
// line "Source: ..." naming where they came from, then one line per setting with the field
// name, the configuration key and the value: "1" or "0" for the twenty flags and
// signaturesEnabled, the signatures in quotes with each line break shown as \n and a
// backslash as \\.

#include "arguments.h"

namespace lumetta::cli {

int runOptionsCommand(const Arguments& arguments);

}  // namespace lumetta::cli
