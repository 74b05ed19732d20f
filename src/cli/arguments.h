#pragma once
// The command line of lumetta-cli, parsed into a plain record, and its usage text.
// Parsing only checks the form of the arguments; files are opened by the commands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/typesetoptions.h"
#include "core/parallel/concurrency.h"

namespace lumetta::cli {

enum class Command { Typeset, Convert, Options, Stats, Html2Text, Help, Version };

// Where the options come from before --set and the signature arguments apply.
enum class OptionBase { UserConfig, ConfigFile, Defaults, None };

// Gbk is the exact byte mode: the bytes go through the engine undecoded.
enum class InputEncoding { Auto, Gbk, Gb18030, Utf8 };

// gbk and gb18030 both write GB18030 bytes.
enum class OutputEncoding { Same, Gb18030, Utf8 };

enum class ScriptTarget { Traditional, Simplified };

struct FlagSetting {
    const engine::OptionFlag* flag = nullptr;
    bool on = false;

    bool operator==(const FlagSetting&) const = default;
};

struct Arguments {
    Command command = Command::Typeset;

    OptionBase optionBase = OptionBase::UserConfig;
    std::string configPath;                                        // with OptionBase::ConfigFile
    std::vector<FlagSetting> flagSettings;                         // in command-line order
    std::optional<engine::TraditionalVariant> traditionalVariant;  // the last one given
    std::optional<std::string> headSignature;                      // UTF-8, as given
    std::optional<std::string> tailSignature;
    std::optional<bool> signaturesEnabled;
    std::optional<std::string> rulesPath;  // --rules: this rules file, and the option on

    InputEncoding inputEncoding = InputEncoding::Auto;
    OutputEncoding outputEncoding = OutputEncoding::Same;
    int passes = 1;
    std::optional<unsigned> threads;  // none: every processor the program may run on
    std::optional<std::string> outputPath;
    std::optional<std::string> outputDir;  // a batch into this folder
    bool merge = false;                    // the batch's results in one file
    std::vector<std::string> inputPaths;   // none, or "-": standard input

    std::optional<ScriptTarget> convertTo;

    bool operator==(const Arguments&) const = default;
};

struct ParseResult {
    Arguments arguments;
    std::string error;  // empty when the command line is valid

    bool ok() const { return error.empty(); }
};

// `args` are the arguments after the program name.
ParseResult parseArguments(const std::vector<std::string>& args);

// The threads a command may use on a large text, for decoding, typesetting, converting and
// encoding alike: --threads, else every processor.
parallel::Concurrency concurrencyOf(const Arguments& arguments);

// The text of --help; usage errors print it too.
std::string_view usageText();

}  // namespace lumetta::cli
