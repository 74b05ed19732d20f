/*
 * Parses lumetta-cli's command line into Arguments. A command name is taken only as the first
 * argument; after it, options and file names may come in any order. Each option is looked up in a
 * table that gives the commands it applies to and a function that stores its value. Each setter
 * returns an error text, empty on success, and the first error ends parsing. Afterwards
 * checkCompleteness rejects combinations that no single option can judge alone, such as convert
 * without --to.
 */
#include "arguments.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/config/optionsconfig.h"

namespace lumetta::cli {

namespace {

// Printed for --help and -h, through usageText. Every option it lists must also have an entry in
// kOptionSpecs, or parsing rejects it as unknown.
constexpr std::string_view kUsage =
    R"(Usage: lumetta-cli [typeset] [OPTIONS] [FILE...]
       lumetta-cli [typeset] [SOURCE OPTIONS] --output-dir DIR [--merge] FILE...
       lumetta-cli options [SOURCE OPTIONS]
       lumetta-cli convert --to traditional|simplified [ENCODING OPTIONS] [-o FILE] [FILE]
       lumetta-cli stats [ENCODING OPTIONS] [-o FILE] [FILE]
       lumetta-cli html2text [ENCODING OPTIONS] [-o FILE] [FILE]

Typesets Chinese prose: each FILE in turn, or standard input when no FILE is given
or FILE is "-". Several files share one engine state (quote pairing, last signatures);
their results are written one after another, with nothing added between them.

Source options (default: the user's config.ini, or the default options without one):
  --config PATH            take the options and signatures from this config.ini
  --defaults               the default options (as after restoring defaults), no signatures
  --none                   every option off, no signatures
  --set FIELD=0|1          set one option by field name or configuration key, after the
                           source above; repeatable (see "lumetta-cli options")
  --set traditionalVariant=standard|tw|twp|hk
                           the traditional forms of the traditional conversion: standard,
                           Taiwan, Taiwan with its usual words (软件 -> 軟體), Hong Kong
  --head-signature TEXT    the head signature (a line break in TEXT is kept; #YYYY #MM
                           #DD #HH #II #SS stand for the date and time)
  --tail-signature TEXT    the tail signature
  --signatures             put the signatures around each result (a further pass
                           replaces them rather than adding a second pair)
  --no-signatures          add no signatures
  --rules FILE             apply the replacement rules of FILE (and switch them on);
                           otherwise, when applyReplacementRules is on, the rules.txt
                           beside the config.ini in use (none with --defaults, --none)

Encoding options:
  --encoding auto|gbk|gb18030|utf-8
                           input encoding (default auto: a byte-order mark, else valid
                           UTF-8, else for html2text the page's <meta> charset, else
                           GB18030); gbk is the exact byte mode: the bytes go through
                           unchanged, without decoding or line-end conversion
  --output-encoding same|gbk|gb18030|utf-8
                           output encoding (default same: the input's encoding and line
                           ends, but UTF-8 when writing to a terminal)

Batch options (typesetting only; FILE must end in .txt, .htm or .html, any case):
  --output-dir DIR         typeset every FILE into DIR (created if missing) as NAME.txt,
                           web pages reduced to their text first; each output in the
                           encoding and line ends of its input; an existing file is replaced
  --merge                  one output instead, named after the first FILE that has
                           content, holding every result in order (in its encoding)

Other options:
  --passes N               typeset N times in all; quote pairing starts afresh before
                           every pass after the first
  --threads N              use at most N threads on a large text (default: every
                           processor this program may run on)
  -o FILE                  write to FILE (replaced as a whole) instead of standard output
  -h, --help               show this text
  --version                show the version

Commands:
  typeset                  the default command, described above
  options                  list every option flag with its field name, configuration key
                           and current value, and the signatures
  convert --to traditional|simplified
                           convert FILE or standard input to traditional or simplified
                           characters
  stats                    the text statistics of FILE or standard input: size in bytes,
                           Chinese and other characters, full-width characters, all
                           characters, paragraphs
  html2text                the plain text of the web page FILE or standard input:
                           script and style blocks and tags removed, line breaks for
                           <br>, </p> and </div>, &nbsp; and &gt; decoded

The user's config.ini is the file named by LUMETTA_CONFIG; else config.ini beside the
program when it exists there and is writable; else $XDG_CONFIG_HOME/lumetta/config.ini
(~/.config/lumetta/config.ini). It is read as stored and never written.

Exit status: 0 success; 1 an input could not be read or the output not written;
2 a usage error.
)";

// One bit per command, so that an option's commands form a mask, as in kOptionSource and
// kTextInOut below.
enum CommandSet : unsigned {
    kTypeset = 1,
    kConvert = 2,
    kOptions = 4,
    kStats = 8,
    kHtml2Text = 16,
};

// The commands by name, with the bit that the option table marks them by.
struct CommandEntry {
    Command command;
    std::string_view name;
    unsigned bit;
};

// Serves three uses: recognising the first argument as a command, mapping a command to its bit and
// name, and spotting a command name misplaced among the files.
constexpr CommandEntry kCommands[] = {
    {Command::Typeset, "typeset", kTypeset},       {Command::Convert, "convert", kConvert},
    {Command::Options, "options", kOptions},       {Command::Stats, "stats", kStats},
    {Command::Html2Text, "html2text", kHtml2Text},
};

const CommandEntry* findCommand(Command command) {
    for (const CommandEntry& entry : kCommands)
        if (entry.command == command) return &entry;
    return nullptr;  // Help and Version, which no option is limited to
}

// Help and Version get 0. No option mask matches 0, but parsing returns as soon as either is set,
// so the option check never meets them.
unsigned commandBit(Command command) {
    const CommandEntry* entry = findCommand(command);
    return entry ? entry->bit : 0;
}

// Used only in the "does not apply to the ... command" error text.
std::string_view commandName(Command command) {
    const CommandEntry* entry = findCommand(command);
    return entry ? entry->name : "help";
}

using Apply = std::string (*)(Arguments&, std::string_view value);

// One option: its spelling, whether it consumes a value (after '=' or as the next argument), the
// command bits it is allowed under, and its setter.
struct OptionSpec {
    std::string_view name;
    bool takesValue;
    unsigned commands;
    // Stores the value into Arguments and returns an error text, empty on success.
    Apply apply;
};

// Only one base may be chosen, because any second choice finds optionBase already changed. Even
// "--defaults --defaults" is rejected.
std::string chooseBase(Arguments& arguments, OptionBase base) {
    if (arguments.optionBase != OptionBase::UserConfig)
        return "--config, --defaults and --none exclude one another";
    arguments.optionBase = base;
    return {};
}

// The name is checked by config::traditionalVariantFromName. A rejected name leaves the earlier
// variant, if any, in place.
std::string setTraditionalVariant(Arguments& arguments, std::string_view name) {
    const std::optional<engine::TraditionalVariant> variant =
        config::traditionalVariantFromName(name);
    if (!variant)
        return "--set: traditionalVariant must be standard, tw, twp or hk, not '" +
               std::string(name) + "'";
    arguments.traditionalVariant = variant;
    return {};
}

// "--set quotes=1" splits into name "quotes" and state "1". An argument without '=' leaves the
// state empty and is rejected below. traditionalVariant, by field or key name, is sent to its own
// setter before the 0/1 check.
std::string setFlag(Arguments& arguments, std::string_view value) {
    const std::size_t equals = value.find('=');
    const std::string_view name = value.substr(0, equals);
    const std::string_view state =
        equals == std::string_view::npos ? std::string_view() : value.substr(equals + 1);
    if (equals != std::string_view::npos &&
        (name == "traditionalVariant" || name == config::kTraditionalVariantKey))
        return setTraditionalVariant(arguments, state);
    if (equals == std::string_view::npos || (state != "0" && state != "1"))
        return "--set needs FIELD=0 or FIELD=1, not '" + std::string(value) + "'";
    const engine::OptionFlag* flag = engine::findOptionFlag(name);
    if (!flag) return "--set: no option is called '" + std::string(name) + "'";
    // Settings are kept in order and repeats are not merged, so a later --set of the same flag
    // follows an earlier one.
    arguments.flagSettings.push_back({flag, state == "1"});
    return {};
}

std::string setInputEncoding(Arguments& arguments, std::string_view value) {
    if (value == "auto") {
        arguments.inputEncoding = InputEncoding::Auto;
    } else if (value == "gbk") {
        arguments.inputEncoding = InputEncoding::Gbk;
    } else if (value == "gb18030") {
        arguments.inputEncoding = InputEncoding::Gb18030;
    } else if (value == "utf-8") {
        arguments.inputEncoding = InputEncoding::Utf8;
    } else {
        return "--encoding: '" + std::string(value) + "' is not auto, gbk, gb18030 or utf-8";
    }
    return {};
}

// gbk and gb18030 both map to Gb18030, the only GB output mode.
std::string setOutputEncoding(Arguments& arguments, std::string_view value) {
    if (value == "same") {
        arguments.outputEncoding = OutputEncoding::Same;
    } else if (value == "gbk" || value == "gb18030") {
        arguments.outputEncoding = OutputEncoding::Gb18030;
    } else if (value == "utf-8") {
        arguments.outputEncoding = OutputEncoding::Utf8;
    } else {
        return "--output-encoding: '" + std::string(value) + "' is not same, gbk, gb18030 or utf-8";
    }
    return {};
}

// The whole number of `value`, when it is one of at least 1 that an int holds.
std::optional<int> positiveNumber(std::string_view value) {
    int number = 0;
    // from_chars accepts neither a leading '+' nor spaces. The end check rejects trailing text
    // such as "3x", an out-of-range number sets the error, and "0" or a negative number fails the
    // lower bound.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 1) return {};
    return number;
}

std::string setPasses(Arguments& arguments, std::string_view value) {
    const std::optional<int> passes = positiveNumber(value);
    if (!passes)
        return "--passes needs a whole number of at least 1, not '" + std::string(value) + "'";
    arguments.passes = *passes;
    return {};
}

std::string setThreads(Arguments& arguments, std::string_view value) {
    const std::optional<int> threads = positiveNumber(value);
    if (!threads)
        return "--threads needs a whole number of at least 1, not '" + std::string(value) + "'";
    // The value is at least 1, so the cast to unsigned keeps it unchanged.
    arguments.threads = static_cast<unsigned>(*threads);
    return {};
}

std::string setScriptTarget(Arguments& arguments, std::string_view value) {
    if (value == "traditional") {
        arguments.convertTo = ScriptTarget::Traditional;
    } else if (value == "simplified") {
        arguments.convertTo = ScriptTarget::Simplified;
    } else {
        return "--to: '" + std::string(value) + "' is not traditional or simplified";
    }
    return {};
}

// Options that pick or alter the option source: typesetting uses them, and the options command
// lists their result.
constexpr unsigned kOptionSource = kTypeset | kOptions;
// Options about reading input and writing output, shared by all four text-processing commands.
constexpr unsigned kTextInOut = kTypeset | kConvert | kStats | kHtml2Text;

// The declared size must match the entry count. A shorter list would leave value-initialised
// entries with empty names and null setters.
const std::array<OptionSpec, 19> kOptionSpecs{{
    {"--config", true, kOptionSource,
     [](Arguments& a, std::string_view v) {
         // The path is stored before chooseBase, so a rejected second --config overwrites it.
         // Parsing stops on that error anyway.
         a.configPath = v;
         return chooseBase(a, OptionBase::ConfigFile);
     }},
    {"--defaults", false, kOptionSource,
     [](Arguments& a, std::string_view) { return chooseBase(a, OptionBase::Defaults); }},
    {"--none", false, kOptionSource,
     [](Arguments& a, std::string_view) { return chooseBase(a, OptionBase::None); }},
    {"--set", true, kOptionSource, setFlag},
    {"--head-signature", true, kOptionSource,
     [](Arguments& a, std::string_view v) {
         a.headSignature = v;
         return std::string();
     }},
    {"--tail-signature", true, kOptionSource,
     [](Arguments& a, std::string_view v) {
         a.tailSignature = v;
         return std::string();
     }},
    {"--signatures", false, kOptionSource,
     [](Arguments& a, std::string_view) {
         a.signaturesEnabled = true;
         return std::string();
     }},
    {"--no-signatures", false, kOptionSource,
     [](Arguments& a, std::string_view) {
         a.signaturesEnabled = false;
         return std::string();
     }},
    {"--rules", true, kTypeset,
     [](Arguments& a, std::string_view v) {
         // An empty value arises from "--rules=" or an empty next argument.
         if (v.empty()) return std::string("--rules needs a file name");
         a.rulesPath = v;
         return std::string();
     }},
    {"--encoding", true, kTextInOut, setInputEncoding},
    {"--output-encoding", true, kTextInOut, setOutputEncoding},
    {"--passes", true, kTypeset, setPasses},
    {"--threads", true, kTypeset | kConvert, setThreads},
    {"-o", true, kTextInOut,
     [](Arguments& a, std::string_view v) {
         if (v.empty()) return std::string("-o needs a file name");
         a.outputPath = v;
         return std::string();
     }},
    {"--to", true, kConvert, setScriptTarget},
    {"--output-dir", true, kTypeset,
     [](Arguments& a, std::string_view v) {
         if (v.empty()) return std::string("--output-dir needs a folder");
         a.outputDir = v;
         return std::string();
     }},
    {"--merge", false, kTypeset,
     [](Arguments& a, std::string_view) {
         a.merge = true;
         return std::string();
     }},
    {"--help", false, kTypeset | kConvert | kOptions | kStats | kHtml2Text,
     [](Arguments& a, std::string_view) {
         a.command = Command::Help;
         return std::string();
     }},
    {"--version", false, kTypeset | kConvert | kOptions | kStats | kHtml2Text,
     [](Arguments& a, std::string_view) {
         a.command = Command::Version;
         return std::string();
     }},
}};

// A linear search over the 19 entries. Called once per option argument.
const OptionSpec* findOptionSpec(std::string_view name) {
    for (const OptionSpec& spec : kOptionSpecs)
        if (spec.name == name) return &spec;
    return nullptr;
}

// A batch names its inputs and writes its outputs by theirs, one pass each, in each input's
// own encoding.
std::string checkBatch(const Arguments& arguments) {
    // --merge alone is an error. Without --output-dir and --merge, nothing here applies and the
    // empty text means success.
    if (!arguments.outputDir) return arguments.merge ? "--merge needs --output-dir" : "";
    if (arguments.outputPath) return "--output-dir and -o exclude one another";
    // passes is compared with 1, so this relies on Arguments starting passes at 1.
    if (arguments.passes != 1) return "--passes does not apply with --output-dir";
    if (arguments.inputEncoding != InputEncoding::Auto ||
        arguments.outputEncoding != OutputEncoding::Same)
        return "--output-dir detects each file's encoding and keeps it: no --encoding or "
               "--output-encoding";
    // A batch must name its inputs because each output is named after its input.
    if (arguments.inputPaths.empty()) return "--output-dir needs FILE arguments";
    for (const std::string& path : arguments.inputPaths)
        if (path == "-") return "--output-dir cannot take standard input: it has no name";
    return {};
}

// A command's name among the files so far: written after an option, it was taken for a file.
std::string_view misplacedCommand(const Arguments& arguments) {
    for (const std::string& path : arguments.inputPaths)
        for (const CommandEntry& entry : kCommands)
            if (path == entry.name) return entry.name;
    return {};
}

// These checks run only after every option is stored, because they depend on the whole set: files
// given before or after --to, for instance.
std::string checkCompleteness(const Arguments& arguments) {
    switch (arguments.command) {
        case Command::Convert:
            if (!arguments.convertTo) return "convert needs --to traditional or --to simplified";
            if (arguments.inputPaths.size() > 1) return "convert takes at most one FILE";
            break;
        case Command::Options:
            if (!arguments.inputPaths.empty()) return "options takes no FILE";
            break;
        case Command::Stats:
            if (arguments.inputPaths.size() > 1) return "stats takes at most one FILE";
            break;
        case Command::Html2Text:
            if (arguments.inputPaths.size() > 1) return "html2text takes at most one FILE";
            break;
        case Command::Typeset:
            // Typesetting accepts any number of files, so only the batch rules remain to check.
            return checkBatch(arguments);
        case Command::Help:
        case Command::Version:
            break;
    }
    return {};
}

}  // namespace

// Without --threads, the Concurrency keeps its own defaults.
parallel::Concurrency concurrencyOf(const Arguments& arguments) {
    parallel::Concurrency concurrency;
    if (arguments.threads) concurrency.threads = *arguments.threads;
    return concurrency;
}

ParseResult parseArguments(const std::vector<std::string>& args) {
    ParseResult result;
    Arguments& arguments = result.arguments;
    std::size_t index = 0;
    // Only the first argument is compared with the command names. Later, a command name is treated
    // as a file name.
    if (!args.empty()) {
        for (const CommandEntry& entry : kCommands) {
            if (args.front() != entry.name) continue;
            arguments.command = entry.command;
            ++index;
            break;
        }
    }

    bool optionsEnded = false;
    for (; index < args.size(); ++index) {
        const std::string_view arg = args[index];
        // After "--", everything, including another "--" or "-x", is a file name.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "-" alone has fewer than two characters and is kept as a file name; the usage text gives
        // it the meaning of standard input.
        if (optionsEnded || arg.size() < 2 || arg.front() != '-') {
            arguments.inputPaths.emplace_back(arg);
            continue;
        }

        // Only long options may carry "=value". "-o=x" keeps its whole text as the name and is
        // reported as unknown.
        const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
        const std::string_view name = arg.substr(0, equals);
        const OptionSpec* spec = findOptionSpec(name == "-h" ? std::string_view("--help") : name);
        if (!spec) {
            result.error = "unknown option " + std::string(name);
            return result;
        }
        // The command is settled by the first argument, so each option is checked against that
        // command, wherever it appears.
        if (!(spec->commands & commandBit(arguments.command))) {
            result.error = std::string(name) + " does not apply to the " +
                           std::string(commandName(arguments.command)) + " command";
            if (const std::string_view command = misplacedCommand(arguments); !command.empty())
                result.error +=
                    " (a command comes first: lumetta-cli " + std::string(command) + " [OPTIONS])";
            return result;
        }

        std::string_view value;
        if (equals != std::string_view::npos) {
            if (!spec->takesValue) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
            value = arg.substr(equals + 1);
        } else if (spec->takesValue) {
            if (index + 1 >= args.size()) {
                result.error = std::string(name) + " needs a value";
                return result;
            }
            value = args[++index];
        }

        // Help and Version return at once, so later arguments, even invalid ones, are never looked
        // at, and the completeness check is skipped.
        result.error = spec->apply(arguments, value);
        if (!result.ok() || arguments.command == Command::Help ||
            arguments.command == Command::Version)
            return result;
    }

    // Reached only when every option was accepted. An empty text here means the arguments are
    // complete.
    result.error = checkCompleteness(arguments);
    return result;
}

std::string_view usageText() {
    return kUsage;
}

}  // namespace lumetta::cli
