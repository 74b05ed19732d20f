/*
 * Reads each input in turn, finds its format, passes the engine text to the transform and gathers
 * the encoded pieces of every result in input order. Nothing is written until every input has been
 * handled, and then the whole collected output is written in one go. One input's raw bytes and
 * decoded text are released before its result is encoded, so they do not stay alive beside the
 * growing output.
 */
#include "textjob.h"

#include <unistd.h>

#include <optional>
#include <utility>
#include <vector>

#include "core/batch/htmltotext.h"
#include "core/io/atomicfile.h"
#include "core/text/codec.h"
#include "diagnostics.h"
#include "encodingchoice.h"
#include "fileio.h"

namespace lumetta::cli {

namespace {

// "-" stands for standard input, both when reading and in the wording of the error.
bool isStandardStream(const std::string& path) {
    return path == "-";
}

bool readInput(const std::string& path, InputBytes& bytes) {
    std::string reason;
    const bool ok =
        isStandardStream(path) ? bytes.readStandardInput(reason) : bytes.readFile(path, reason);
    if (!ok)
        printError("cannot read " + (isStandardStream(path) ? "standard input" : path) + ": " +
                   reason);
    return ok;
}

// With -o every piece goes into one atomic write, so the file is replaced whole or not at all. On
// standard output the pieces are written one by one, and the first failure stops the rest. The
// views point into `pieces`, which outlives the call.
bool writeOutput(const Arguments& arguments, const parallel::TextPieces& pieces,
                 const parallel::Concurrency& concurrency) {
    std::string reason;
    if (arguments.outputPath) {
        const std::vector<std::string_view> views(pieces.begin(), pieces.end());
        if (io::writeFileAtomically(*arguments.outputPath, views, reason, io::Durability::Written,
                                    concurrency))
            return true;
        printError("cannot write " + *arguments.outputPath + ": " + reason);
        return false;
    }
    for (const std::string& piece : pieces) {
        if (!writeStandardOutput(piece, reason)) {
            printError("cannot write standard output: " + reason);
            return false;
        }
    }
    return true;
}

}  // namespace

parallel::TextPieces onePiece(std::string text) {
    parallel::TextPieces pieces;
    pieces.push_back(std::move(text));
    return pieces;
}

int runTextJob(const Arguments& arguments, const TextTransform& transform, InputKind kind) {
    const std::vector<std::string> standardInputOnly{"-"};
    const std::vector<std::string>& inputs =
        arguments.inputPaths.empty() ? standardInputOnly : arguments.inputPaths;
    // Passed to encodeOutput; false whenever -o is given, even if standard output is a terminal.
    const bool toTerminal = !arguments.outputPath && isatty(STDOUT_FILENO) == 1;
    const parallel::Concurrency concurrency = concurrencyOf(arguments);

    parallel::TextPieces output;
    bool anyRead = false;
    bool allRead = true;
    for (const std::string& path : inputs) {
        std::optional<text::TextFormat> format;
        parallel::TextPieces result;
        {  // the input and its decoded text are released before the result is encoded
            InputBytes raw;
            if (!readInput(path, raw)) {
                allRead = false;
                continue;
            }
            const bool webPage = kind == InputKind::WebPage;
            format = inputFormat(raw.view(), arguments.inputEncoding, webPage, concurrency);
            // Most GBK files are the engine's text as they stand: read where they lie.
            std::optional<std::string_view> engineText;
            // With no format the bytes are used as engine text unchanged. A text file may be
            // decoded in place as a view into `raw`. Web pages always go through decodeInput,
            // which is told webPage.
            if (!format) {
                engineText = raw.view();
            } else if (!webPage) {
                engineText = text::decodedInPlace(raw.view(), *format);
            }
            std::string decoded;
            // `decoded` lives in this block, so engineText, which points into it or into `raw`,
            // stays valid until the transform returns.
            if (!engineText) {
                decoded = batch::decodeInput(raw.view(), *format, webPage, concurrency);
                engineText = decoded;
            }
            result = transform(*engineText);
        }
        for (std::string& piece : encodeOutput(std::move(result), format, arguments.outputEncoding,
                                               toTerminal, concurrency))
            output.push_back(std::move(piece));
        anyRead = true;
    }

    // Output is written only if at least one input was read; a failed input still makes the status
    // kExitFileError even when the others were written.
    if (anyRead && !writeOutput(arguments, output, concurrency)) return kExitFileError;
    return allRead ? kExitSuccess : kExitFileError;
}

}  // namespace lumetta::cli
