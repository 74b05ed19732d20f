/*
 * Writes every message of lumetta-cli to standard error with the program's prefix. It refuses
 * unavailable script conversions before any text is produced, and it prints usage errors with the
 * synopsis only.
 */
#include "diagnostics.h"

#include <cstdio>
#include <string>

#include "arguments.h"
#include "core/config/optionsconfig.h"
#include "core/engine/scriptconversion.h"

namespace lumetta::cli {

void printError(std::string_view message) {
    const std::string line = "lumetta-cli: " + std::string(message) + "\n";
    // The prefix, message and line break go out in one fwrite, so they stay on one line even when
    // other output interleaves.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool checkScriptConversion(bool toTraditional, engine::TraditionalVariant variant,
                           bool toSimplified) {
    // Each direction is checked only when it was asked for, so an unneeded converter is never
    // loaded.
    if (toTraditional && !engine::traditionalConversionAvailable(variant)) {
        printError("the traditional forms '" +
                   std::string(config::traditionalVariantName(variant)) +
                   "' are unavailable: OpenCC could not load their configuration");
        return false;
    }
    if (toSimplified && !engine::simplifiedConversionAvailable()) {
        printError(
            "the conversion to simplified characters is unavailable: OpenCC could not "
            "load its configuration");
        return false;
    }
    return true;
}

int reportUsageError(std::string_view message) {
    printError(message);
    // The synopsis only: the whole help would push the message itself off the screen.
    const std::string_view usage = usageText();
    // Keeps the usage text up to the first line break of the first blank line, so the synopsis
    // ends with exactly one newline.
    const std::string_view synopsis = usage.substr(0, usage.find("\n\n") + 1);
    std::fwrite(synopsis.data(), 1, synopsis.size(), stderr);
    std::fputs("Try 'lumetta-cli --help' for more information.\n", stderr);
    return kExitUsageError;
}

}  // namespace lumetta::cli
