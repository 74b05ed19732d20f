/*
 * Turns the arguments into TypesetOptions in two steps: a base, then the command-line overrides.
 * The base is the defaults, all options off, an explicit configuration file, or the user's
 * configuration file, which falls back to the defaults when it is missing. On that base the --set
 * flags, the traditional variant, the signatures and --rules are applied in that order.
 * resolveTypesetOptions adds the check that the chosen script conversions can be loaded.
 */
#include "optionsource.h"

#include <filesystem>
#include <optional>

#include "core/config/configlocation.h"
#include "core/config/inifile.h"
#include "core/config/optionsconfig.h"
#include "core/engine/chapterheadings.h"
#include "core/engine/scriptconversion.h"
#include "core/text/codec.h"
#include "diagnostics.h"

namespace lumetta::cli {

namespace {

bool readConfigFile(const std::string& path, engine::TypesetOptions& options, std::string& error) {
    config::IniFile file;
    std::string reason;
    if (!config::IniFile::load(path, file, &reason)) {
        error = "cannot read " + path + ": " + reason;
        return false;
    }
    // The options are reset before reading, so a key absent from the file takes the
    // value-initialised setting rather than one left from earlier.
    options = {};
    config::readOptions(file, options);
    // Read as the standard forms, as a bad flag reads as off; said, since the text may be one
    // that a later version knows.
    if (const std::optional<std::string> unknown = config::unknownTraditionalVariant(file))
        printError(path + ": " + std::string(config::kTraditionalVariantKey) + "='" +
                   text::gb18030ToUtf8(*unknown) +
                   "' names no traditional forms; the standard forms are used");
    // An invalid chapter heading pattern is only reported. Reading still succeeds, and the pattern
    // stays in the options.
    if (const std::optional<std::string> error =
            engine::chapterHeadingPatternError(options.chapterHeadingPattern))
        printError(path + ": " + std::string(config::kChapterHeadingPatternKey) + ": " + *error +
                   "; the built-in heading rule is used");
    return true;
}

bool readBase(const Arguments& arguments, ResolvedOptions& resolved, std::string& error) {
    switch (arguments.optionBase) {
        case OptionBase::Defaults:
            resolved.options = engine::defaultOptions();
            resolved.source = "the default options (--defaults)";
            return true;
        case OptionBase::None:
            resolved.options = {};
            resolved.source = "every option off (--none)";
            return true;
        case OptionBase::ConfigFile: {
            std::error_code ignored;
            // An explicit --config file that does not exist is an error, unlike a missing user
            // configuration, which falls back to the defaults.
            if (!std::filesystem::exists(arguments.configPath, ignored)) {
                error = "cannot read " + arguments.configPath + ": no such file";
                return false;
            }
            resolved.source = arguments.configPath;
            return readConfigFile(arguments.configPath, resolved.options, error);
        }
        case OptionBase::UserConfig:
            break;
    }
    const std::string path = config::configFilePath().string();
    std::error_code ignored;
    // A missing user configuration is not an error: the defaults are used, and the source line
    // names the path that was looked for.
    if (!std::filesystem::exists(path, ignored)) {
        resolved.options = engine::defaultOptions();
        resolved.source = "the default options (there is no " + path + ")";
        return true;
    }
    resolved.source = path;
    return readConfigFile(path, resolved.options, error);
}

}  // namespace

bool resolveOptions(const Arguments& arguments, ResolvedOptions& resolved, std::string& error) {
    if (!readBase(arguments, resolved, error)) return false;
    engine::TypesetOptions& options = resolved.options;
    // Settings apply in command-line order, so when one flag is set twice the last one wins. They
    // always override the base.
    for (const FlagSetting& setting : arguments.flagSettings)
        options.*(setting.flag->member) = setting.on;
    if (arguments.traditionalVariant) options.traditionalVariant = *arguments.traditionalVariant;
    if (arguments.headSignature)
        options.headSignature = signatureFromArgument(*arguments.headSignature);
    if (arguments.tailSignature)
        options.tailSignature = signatureFromArgument(*arguments.tailSignature);
    if (arguments.signaturesEnabled) options.signaturesEnabled = *arguments.signaturesEnabled;
    // --rules also turns the rule option on, even when the base or a --set turned it off.
    if (arguments.rulesPath) options.applyReplacementRules = true;
    return true;
}

std::string signatureFromArgument(std::string_view utf8) {
    std::string withCrLf;
    withCrLf.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        // A lone LF becomes CRLF and an existing CRLF is kept. "a\nb\r\nc" becomes "a\r\nb\r\nc"
        // before it is converted to GB18030.
        if (utf8[i] == '\n' && (i == 0 || utf8[i - 1] != '\r')) withCrLf += '\r';
        withCrLf += utf8[i];
    }
    return text::utf8ToGb18030(withCrLf);
}

bool resolveTypesetOptions(const Arguments& arguments, engine::TypesetOptions& options) {
    ResolvedOptions resolved;
    std::string error;
    if (!resolveOptions(arguments, resolved, error)) {
        printError(error);
        return false;
    }
    // Only the conversions the resolved options turn on are checked, using the variant those
    // options name.
    if (!checkScriptConversion(resolved.options.toTraditional, resolved.options.traditionalVariant,
                               resolved.options.toSimplified))
        return false;
    // The caller's options change only when resolution and the conversion check both succeed.
    options = resolved.options;
    return true;
}

}  // namespace lumetta::cli
