#pragma once
// `lumetta-cli html2text [FILE]`: the plain text of a web page, as the batch run takes it
// from htm and html files.

#include "arguments.h"

namespace lumetta::cli {

int runHtml2TextCommand(const Arguments& arguments);

}  // namespace lumetta::cli
