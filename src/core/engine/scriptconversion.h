#pragma once
// Simplified <-> traditional conversion of a whole text (GB18030, line breaks included),
// character by character through OpenCC. Each converter is loaded once per process, on first
// use; when it cannot be loaded (OpenCC's configuration files missing), texts are returned
// unchanged. Bytes that are no valid character pass through unchanged, in place.

#include <string>
#include <string_view>

namespace lumetta::engine {

// Whether both converters could be loaded. Callers that can tell the user check this first.
bool scriptConversionAvailable();

std::string convertToTraditional(std::string_view text);
std::string convertToSimplified(std::string_view text);

}  // namespace lumetta::engine
