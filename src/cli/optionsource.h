#pragma once
// The TypesetOptions a command works with: the source that the arguments choose (the user's
// config.ini, --config, --defaults or --none), then --set in command-line order, then the
// signature arguments; --rules switches the replacement rules on. config.ini is only ever read.

#include <string>
#include <string_view>

#include "arguments.h"
#include "core/engine/typesetoptions.h"

namespace lumetta::cli {

struct ResolvedOptions {
    engine::TypesetOptions options;
    std::string source;  // where the options came from, for people to read
};

// False when a configuration file exists but cannot be read, or --config names no file;
// `error` then names the file and the reason.
bool resolveOptions(const Arguments& arguments, ResolvedOptions& resolved, std::string& error);

// resolveOptions for the typesetting commands: false, with the reason on standard error, when
// the options cannot be had or ask for a script conversion that does not work here.
bool resolveTypesetOptions(const Arguments& arguments, engine::TypesetOptions& options);

// A signature given on the command line (UTF-8, line breaks as typed) as a template for the
// engine: GB18030, each line break CR LF. The two characters "\n" stay as they are.
std::string signatureFromArgument(std::string_view utf8);

}  // namespace lumetta::cli
