#pragma once
// The frame shared by the commands that rewrite texts: read every input (standard input when
// none is named), decode it as --encoding says, transform it, encode the result as
// --output-encoding says, and write all results one after another, with nothing between them,
// to -o or standard output.

#include <functional>
#include <string>
#include <string_view>

#include "arguments.h"

namespace lumetta::cli {

// Engine text in, engine text out; called once per input, in order.
using TextTransform = std::function<std::string(std::string_view engineText)>;

// A web page's encoding may also be told by the charset its <meta> declares.
enum class InputKind { Text, WebPage };

// An input that cannot be read is reported on standard error and skipped, and the others are
// still transformed. Nothing is written when no input could be read. Returns the exit status.
int runTextJob(const Arguments& arguments, const TextTransform& transform,
               InputKind kind = InputKind::Text);

}  // namespace lumetta::cli
