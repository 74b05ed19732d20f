#pragma once
// How a file's bytes become engine text and a result becomes bytes again, as --encoding and
// --output-encoding choose.

#include <optional>
#include <string>
#include <string_view>

#include "arguments.h"
#include "core/parallel/lineranges.h"
#include "core/text/codec.h"

namespace lumetta::cli {

// The format to decode `raw` with (text::decodeText), or none in the exact byte mode, where
// the bytes themselves are the engine's text. Auto detects everything, a web page's <meta>
// charset included when `webPage`; a named encoding is taken as given, with the line ends
// still detected.
std::optional<text::TextFormat> inputFormat(std::string_view raw, InputEncoding encoding,
                                            bool webPage, const parallel::Concurrency& concurrency);

// The bytes to write for `result`, the engine's output for an input of `format` (none: the
// exact byte mode), piece by piece; a byte-order mark goes before the first piece only. With
// OutputEncoding::Same the input's format is kept, except that a terminal gets UTF-8; in the
// exact byte mode only the encoding is ever converted. Each piece must end between characters
// and not between the CR and the LF of a line break.
parallel::TextPieces encodeOutput(parallel::TextPieces&& result,
                                  const std::optional<text::TextFormat>& format,
                                  OutputEncoding encoding, bool toTerminal,
                                  const parallel::Concurrency& concurrency);

}  // namespace lumetta::cli
