/*
 * Finds the rules file that the arguments and options lead to, parses it into the engine state,
 * and prints each problem on standard error after the file's name. rulesFilePath settles the path
 * for loading and for reporting alike, so both name the same file. loadReplacementRules has to run
 * before the typesetting runs, and reportRuleProblems after them, once the state holds what the
 * runs met.
 */
#include "rulesource.h"

#include <string>

#include "core/config/configlocation.h"
#include "core/engine/replacementrules.h"
#include "core/io/readfile.h"
#include "diagnostics.h"

namespace lumetta::cli {

namespace {

constexpr const char* kRulesFileName = "rules.txt";

void printProblems(const std::filesystem::path& file,
                   const std::vector<engine::RuleProblem>& problems) {
    for (const engine::RuleProblem& problem : problems)
        printError(file.string() + ", " + problem.describe() + " (rule skipped)");
}

}  // namespace

// --rules wins even when the options do not ask for rules; otherwise only the two config-file
// sources give a folder, e.g. --config /a/b.ini gives /a/rules.txt.
std::optional<std::filesystem::path> rulesFilePath(const Arguments& arguments,
                                                   const engine::TypesetOptions& options) {
    if (arguments.rulesPath) return std::filesystem::path(*arguments.rulesPath);
    if (!options.applyReplacementRules) return std::nullopt;
    switch (arguments.optionBase) {
        case OptionBase::ConfigFile:
            return std::filesystem::path(arguments.configPath).parent_path() / kRulesFileName;
        case OptionBase::UserConfig:
            return config::configFilePath().parent_path() / kRulesFileName;
        case OptionBase::Defaults:
        case OptionBase::None:
            break;
    }
    return std::nullopt;
}

bool loadReplacementRules(const Arguments& arguments, const engine::TypesetOptions& options,
                          engine::EngineState& state) {
    const std::optional<std::filesystem::path> path = rulesFilePath(arguments, options);
    if (!path) return true;
    std::error_code ignored;
    // A derived rules.txt that is absent, or whose existence cannot be checked (exists then
    // returns false), means no rules; a path from --rules is always read, so its absence fails
    // below.
    if (!arguments.rulesPath && !std::filesystem::exists(*path, ignored)) return true;
    std::string contents;
    std::string error;
    if (!io::readWholeFile(path->string(), contents, error)) {
        printError("cannot read " + path->string() + ": " + error);
        return false;
    }
    auto rules =
        std::make_shared<engine::ReplacementRules>(engine::ReplacementRules::parse(contents));
    printProblems(*path, rules->problems());
    state.replacementRules = std::move(rules);
    return true;
}

void reportRuleProblems(const Arguments& arguments, const engine::TypesetOptions& options,
                        const engine::EngineState& state) {
    if (const std::optional<std::filesystem::path> path = rulesFilePath(arguments, options))
        printProblems(*path, state.ruleProblems);
}

}  // namespace lumetta::cli
