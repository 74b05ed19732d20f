#pragma once
// The frame shared by the commands that rewrite texts: read every input (standard input when
// none is named), decode it as --encoding says, transform it, encode the result as
// --output-encoding says, and write all results one after another, with nothing between them,
// to -o or standard output.

#include <functional>
#include <string>
#include <string_view>

#include "arguments.h"
#include "core/parallel/lineranges.h"

namespace lumetta::cli {

// Engine text in, engine text out in pieces to be written one after the other; called once
// per input, in order.
using TextTransform = std::function<parallel::TextPieces(std::string_view engineText)>;

// A whole text as the one piece of a transform's result.
parallel::TextPieces onePiece(std::string text);

// A web page's encoding may also be told by the charset its <meta> declares.
enum class InputKind { Text, WebPage };

// An input that cannot be read is reported on standard error and skipped, and the others are
// still transformed. Nothing is written when no input could be read. Returns the exit status.
int runTextJob(const Arguments& arguments, const TextTransform& transform,
               InputKind kind = InputKind::Text);

}  // namespace lumetta::cli
