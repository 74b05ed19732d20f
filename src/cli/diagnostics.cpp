#include "diagnostics.h"

#include <cstdio>
#include <string>

#include "arguments.h"

namespace lumetta::cli {

void printError(std::string_view message) {
    const std::string line = "lumetta-cli: " + std::string(message) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

int reportUsageError(std::string_view message) {
    printError(message);
    const std::string_view usage = usageText();
    std::fwrite(usage.data(), 1, usage.size(), stderr);
    return kExitUsageError;
}

}  // namespace lumetta::cli
