#pragma once
// Simplified <-> traditional conversion of a whole text (GB18030, line breaks included),
// character by character through OpenCC. A large text is converted in pieces on up to
// `threads` threads, each with a converter of its own; the converters of each OpenCC
// configuration are loaded on first use and kept for the process. When they cannot be loaded
// (OpenCC's configuration files missing), texts are returned unchanged. Bytes that are no valid
// character pass through unchanged, in place.

#include <string>
#include <string_view>

#include "core/engine/typesetoptions.h"
#include "core/parallel/concurrency.h"

namespace lumetta::engine {

// Whether the converter to `variant`, or to simplified characters, could be loaded. Callers
// that can tell the user check the one they need first (loading one takes tens of
// milliseconds).
bool traditionalConversionAvailable(TraditionalVariant variant);
bool simplifiedConversionAvailable();

// The standard traditional forms, or those of Taiwan (with or without its usual words, 软件 ->
// 軟體) or Hong Kong.
std::string convertToTraditional(std::string_view text,
                                 TraditionalVariant variant = TraditionalVariant::Standard,
                                 unsigned threads = parallel::availableCores());
std::string convertToSimplified(std::string_view text,
                                unsigned threads = parallel::availableCores());

}  // namespace lumetta::engine
