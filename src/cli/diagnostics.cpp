#include "diagnostics.h"

#include <cstdio>
#include <string>

#include "arguments.h"
#include "core/engine/scriptconversion.h"

namespace lumetta::cli {

void printError(std::string_view message) {
    const std::string line = "lumetta-cli: " + std::string(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

bool checkScriptConversion() {
    if (engine::scriptConversionAvailable()) return true;
    printError(
        "simplified/traditional conversion is unavailable: OpenCC could not load s2t.json "
        "and t2s.json");
    return false;
}

int reportUsageError(std::string_view message) {
    printError(message);
    // The synopsis only: the whole help would push the message itself off the screen.
    const std::string_view usage = usageText();
    const std::string_view synopsis = usage.substr(0, usage.find("\n\n") + 1);
    std::fwrite(synopsis.data(), 1, synopsis.size(), stderr);
    std::fputs("Try 'lumetta-cli --help' for more information.\n", stderr);
    return kExitUsageError;
}

}  // namespace lumetta::cli
