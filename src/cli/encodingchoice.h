#pragma once
// How a file's bytes become engine text and a result becomes bytes again, as --encoding and
// --output-encoding choose.

#include <optional>
#include <string>
#include <string_view>

#include "arguments.h"
#include "core/text/codec.h"

namespace lumetta::cli {

// The format to decode `raw` with (text::decodeText), or none in the exact byte mode, where
// the bytes themselves are the engine's text. Auto detects everything, a web page's <meta>
// charset included when `webPage`; a named encoding is taken as given, with the line ends
// still detected.
std::optional<text::TextFormat> inputFormat(std::string_view raw, InputEncoding encoding,
                                            bool webPage, const parallel::Concurrency& concurrency);

// The bytes to write for `result`, the engine's output for an input of `format` (none: the
// exact byte mode). With OutputEncoding::Same the input's format is kept, except that a
// terminal gets UTF-8; in the exact byte mode only the encoding is ever converted.
std::string encodeOutput(std::string&& result, const std::optional<text::TextFormat>& format,
                         OutputEncoding encoding, bool toTerminal,
                         const parallel::Concurrency& concurrency);

}  // namespace lumetta::cli
