#pragma once
// Exit statuses of lumetta-cli and its messages on standard error.

#include <string_view>

#include "core/engine/typesetoptions.h"

namespace lumetta::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileError = 1;  // an input could not be read or an output not written
inline constexpr int kExitUsageError = 2;

// "lumetta-cli: <message>" and a line break on standard error.
void printError(std::string_view message);

// True when the script conversions asked for work (only those: loading a converter takes tens
// of milliseconds); otherwise says which does not on standard error, so that no text is passed
// off as converted when it is not.
bool checkScriptConversion(bool toTraditional, engine::TraditionalVariant variant,
                           bool toSimplified);

// The message, then the usage text, on standard error; returns kExitUsageError.
int reportUsageError(std::string_view message);

}  // namespace lumetta::cli
