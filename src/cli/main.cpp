/*
 * The entry point of lumetta-cli. It parses the arguments after the program name, prints usage
 * errors with the synopsis, and dispatches to one command runner, whose result becomes the exit
 * status.
 */
#include <string>
#include <vector>

#include "arguments.h"
#include "batchcommand.h"
#include "convertcommand.h"
#include "core/version.h"
#include "diagnostics.h"
#include "fileio.h"
#include "html2textcommand.h"
#include "optionscommand.h"
#include "statscommand.h"
#include "typesetcommand.h"

int main(int argc, char** argv) {
    using namespace lumetta::cli;
    const ParseResult parsed = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    // A parse error never reaches a command, so no file is opened and the exit status is
    // kExitUsageError.
    if (!parsed.ok()) return reportUsageError(parsed.error);

    const Arguments& arguments = parsed.arguments;
    switch (arguments.command) {
        case Command::Typeset:
            // A typeset with --output-dir runs as a batch, and anything else typesets a single
            // input.
            return arguments.outputDir ? runBatchCommand(arguments) : runTypesetCommand(arguments);
        case Command::Convert:
            return runConvertCommand(arguments);
        case Command::Options:
            return runOptionsCommand(arguments);
        case Command::Stats:
            return runStatsCommand(arguments);
        case Command::Html2Text:
            return runHtml2TextCommand(arguments);
        case Command::Help:
            // Help leaves the switch and shares the final usage output below.
            break;
        case Command::Version: {
            std::string error;
            // A failed write of the version line gives kExitFileError instead of a silent success.
            return writeStandardOutput("lumetta-cli " + std::string(lumetta::kVersion) + "\n",
                                       error)
                       ? kExitSuccess
                       : kExitFileError;
        }
    }
    std::string error;
    // Help output goes to standard output with status 0, unlike a usage error, which writes the
    // synopsis to standard error.
    return writeStandardOutput(usageText(), error) ? kExitSuccess : kExitFileError;
}
