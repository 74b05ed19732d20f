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
    const std::string_view usage = usageText();
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return kExitUsageError;
}

}  // namespace lumetta::cli
