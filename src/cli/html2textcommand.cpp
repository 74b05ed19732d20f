/*
 * Turns a web page read from a file or standard input into its plain text. It marks the input as a
 * web page for the shared text job and returns the extracted text as one piece.
 */
#include "html2textcommand.h"

#include "core/batch/htmltotext.h"
#include "textjob.h"

namespace lumetta::cli {

int runHtml2TextCommand(const Arguments& arguments) {
    return runTextJob(
        arguments, [](std::string_view text) { return onePiece(batch::htmlToText(text)); },
        InputKind::WebPage);
}

}  // namespace lumetta::cli
