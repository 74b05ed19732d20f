/*
 * Resolves the options, loads the rules once into an engine state shared by all inputs, then runs
 * the text job with a transform that typesets each input several times, feeding each pass's joined
 * result into the next. Rule problems met during the runs are reported only after every input is
 * done.
 */
#include "typesetcommand.h"

#include "core/engine/enginestate.h"
#include "core/engine/typeset.h"
#include "diagnostics.h"
#include "optionsource.h"
#include "rulesource.h"
#include "terminalprogress.h"
#include "textjob.h"

namespace lumetta::cli {

int runTypesetCommand(const Arguments& arguments) {
    engine::TypesetOptions options;
    if (!resolveTypesetOptions(arguments, options)) return kExitFileError;

    engine::EngineState state;
    state.concurrency = concurrencyOf(arguments);
    if (!loadReplacementRules(arguments, options, state)) return kExitFileError;
    TerminalProgress progress(TerminalProgress::standardErrorIsTerminal());
    const int status = runTextJob(arguments, [&](std::string_view text) {
        parallel::TextPieces result = engine::typesetTextInPieces(text, options, state, progress);
        // With passes of 1 or less, the first pass's result is returned as it is; with 3, the text
        // is typeset three times.
        for (int pass = 2; pass <= arguments.passes; ++pass) {
            state.quotes.reset();
            const std::string previous = std::move(parallel::wholeText(result, state.concurrency));
            result = engine::typesetTextInPieces(previous, options, state, progress);
        }
        return result;
    });
    reportRuleProblems(arguments, options, state);
    return status;
}

}  // namespace lumetta::cli
