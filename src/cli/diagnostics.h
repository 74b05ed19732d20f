#pragma once
// Exit statuses of lumetta-cli and its messages on standard error.

#include <string_view>

namespace lumetta::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileError = 1;  // an input could not be read or an output not written
inline constexpr int kExitUsageError = 2;

// "lumetta-cli: <message>" and a line break on standard error.
void printError(std::string_view message);

// True when the conversion between simplified and traditional characters works; otherwise
// says so on standard error, so that no text is passed off as converted when it is not.
bool checkScriptConversion();

// The message, then the usage text, on standard error; returns kExitUsageError.
int reportUsageError(std::string_view message);

}  // namespace lumetta::cli
