#pragma once
// Simplified <-> traditional conversion of a whole text (GB18030, line breaks included),
// character by character through OpenCC. Each converter is loaded once per process, on first
// use. Bytes that are no valid character pass through unchanged.

#include <string>
#include <string_view>

namespace lumetta::engine {

std::string convertToTraditional(std::string_view text);
std::string convertToSimplified(std::string_view text);

}  // namespace lumetta::engine
