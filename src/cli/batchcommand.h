#pragma once
// lumetta-cli --output-dir DIR [--merge] FILE...: the batch run of the desktop program from the
// command line, with the same rules for which files are taken and how outputs are named.

#include "arguments.h"

namespace lumetta::cli {

// Typesets every FILE into the output folder. A file that is not taken (another extension,
// named twice), cannot be read or whose output cannot be written is reported on standard
// error and the others go on; the exit status is 1 then.
int runBatchCommand(const Arguments& arguments);

}  // namespace lumetta::cli
