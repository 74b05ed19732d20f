#pragma once
// The replacement rules of a typesetting command: the file --rules names, else, when the
// options ask for rules, rules.txt beside the config.ini they came from (none with --defaults
// or --none). The file is read and parsed once; its problems, and those the runs meet, are
// told on standard error once each.

#include <filesystem>
#include <optional>

#include "arguments.h"
#include "core/engine/enginestate.h"
#include "core/engine/typesetoptions.h"

namespace lumetta::cli {

// The rules file for these arguments and options, or none.
std::optional<std::filesystem::path> rulesFilePath(const Arguments& arguments,
                                                   const engine::TypesetOptions& options);

// Puts the rules into `state` and tells the problems of the file. A missing rules.txt beside
// config.ini means no rules; false, said on standard error, when --rules names a file that
// cannot be read.
bool loadReplacementRules(const Arguments& arguments, const engine::TypesetOptions& options,
                          engine::EngineState& state);

// Tells the problems the runs met with the rules (rules that gave up on a text).
void reportRuleProblems(const Arguments& arguments, const engine::TypesetOptions& options,
                        const engine::EngineState& state);

}  // namespace lumetta::cli
