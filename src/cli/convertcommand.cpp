/*
 * Converts the input between simplified and traditional characters through the shared text job,
 * with nothing else changed. It checks first that the one conversion asked for can be loaded, and
 * it passes the --threads count to the converter.
 */
#include "convertcommand.h"

#include "core/engine/scriptconversion.h"
#include "diagnostics.h"
#include "textjob.h"

namespace lumetta::cli {

int runConvertCommand(const Arguments& arguments) {
    const bool toTraditional = arguments.convertTo == ScriptTarget::Traditional;
    // Only the requested direction is checked. The traditional side always uses the standard forms
    // here, whatever variant the options name.
    if (!checkScriptConversion(toTraditional, engine::TraditionalVariant::Standard, !toTraditional))
        return kExitFileError;
    const unsigned threads = concurrencyOf(arguments).threads;
    return runTextJob(arguments, [toTraditional, threads](std::string_view text) {
        return onePiece(toTraditional ? engine::convertToTraditional(
                                            text, engine::TraditionalVariant::Standard, threads)
                                      : engine::convertToSimplified(text, threads));
    });
}

}  // namespace lumetta::cli
