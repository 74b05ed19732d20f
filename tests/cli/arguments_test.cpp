/*
 * Tests parseArguments in two tables. A valid command line must yield an Arguments equal, as a
 * whole, to the defaults with only the listed fields changed. An invalid one must give a not-ok
 * ParseResult whose error contains a given fragment. The cases cover the commands, option bases,
 * flag settings, encodings, passes, threads, signatures and the batch options.
 */
#include "cli/arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetta::cli {
namespace {

// findOptionFlag returns the same entry for a field name as for its configuration key, which is
// why the key form in the --set case expects flag("fixQuotes").
const engine::OptionFlag* flag(std::string_view name) {
    return engine::findOptionFlag(name);
}

struct ValidCase {
    std::vector<std::string> args;
    Arguments expected;
};

// What an empty command line parses to: the typeset command with every default.
Arguments typeset() {
    return {};
}

// Takes a copy of the defaults and applies one change, so each expected value states only what
// differs.
template <typename Change>
Arguments with(Arguments arguments, Change change) {
    change(arguments);
    return arguments;
}

TEST(ParseArguments, ValidCommandLines) {
    const std::vector<ValidCase> cases = {
        {{}, typeset()},
        {{"typeset"}, typeset()},
        {{"a.txt", "-", "b.txt"},
         with(typeset(),
              [](Arguments& a) {
                  // "-" is kept among the file paths in its given place.
                  a.inputPaths = {"a.txt", "-", "b.txt"};
              })},
        {{"typeset", "--", "--defaults", "-o"},
         with(typeset(),
              [](Arguments& a) {
                  // After "--" every word is a file path, even option-like ones.
                  a.inputPaths = {"--defaults", "-o"};
              })},
        {{"--config", "my.ini"},
         with(typeset(),
              [](Arguments& a) {
                  // The value may come as the next word or after "=", with the same result.
                  a.optionBase = OptionBase::ConfigFile;
                  a.configPath = "my.ini";
              })},
        {{"--config=my.ini"},
         with(typeset(),
              [](Arguments& a) {
                  a.optionBase = OptionBase::ConfigFile;
                  a.configPath = "my.ini";
              })},
        {{"--defaults"},
         with(typeset(), [](Arguments& a) { a.optionBase = OptionBase::Defaults; })},
        {{"--none"}, with(typeset(), [](Arguments& a) { a.optionBase = OptionBase::None; })},
        {{"--output-dir", "输出", "--merge", "a.txt", "b.HTML"},
         with(typeset(),
              [](Arguments& a) {
                  a.outputDir = "输出";
                  a.merge = true;
                  a.inputPaths = {"a.txt", "b.HTML"};
              })},
        // Field names and configuration keys both name a flag; the order is kept.
        {{"--set", "fixQuotes=1", "--set", "\xE5\xBC\x95\xE5\x8F\xB7\xE4\xBF\xAE\xE6\xAD\xA3=0",
          "--set=trimParagraphs=1"},  // 引号修正
         with(typeset(),
              [](Arguments& a) {
                  // Each --set is appended in order, and a repeated flag stays as two entries
                  // rather than the last replacing the first.
                  a.flagSettings = {{flag("fixQuotes"), true},
                                    {flag("fixQuotes"), false},
                                    {flag("trimParagraphs"), true}};
              })},
        // The traditional forms, by field name or configuration key; the last one counts.
        {{"--set", "traditionalVariant=tw", "--set", "toTraditional=1", "--set",
          "\xE7\xB9\x81\xE4\xBD\x93\xE5\xAD\x97\xE6\xA0\x87\xE5\x87\x86=hk"},  // 繁体字标准
         with(typeset(),
              [](Arguments& a) {
                  // The variant is held apart from the flag list: "tw" is overridden by the later
                  // "hk" given through the configuration key, and only toTraditional becomes a
                  // flag setting.
                  a.flagSettings = {{flag("toTraditional"), true}};
                  a.traditionalVariant = engine::TraditionalVariant::HongKong;
              })},
        {{"options", "--set", "traditionalVariant=twp"},
         with(typeset(),
              [](Arguments& a) {
                  // The options command also accepts the variant setting.
                  a.command = Command::Options;
                  a.traditionalVariant = engine::TraditionalVariant::TaiwanPhrases;
              })},
        {{"--set=traditionalVariant=standard"},
         with(typeset(),
              [](Arguments& a) { a.traditionalVariant = engine::TraditionalVariant::Standard; })},
        {{"--head-signature", "line one\nline two", "--tail-signature", "", "--signatures"},
         with(typeset(),
              [](Arguments& a) {
                  // A signature keeps its newline, and an empty tail signature is a valid value.
                  a.headSignature = "line one\nline two";
                  a.tailSignature = "";
                  // The later --no-signatures overrides --signatures.
                  a.signaturesEnabled = true;
              })},
        {{"--signatures", "--no-signatures"},
         with(typeset(), [](Arguments& a) { a.signaturesEnabled = false; })},
        {{"--defaults", "--rules", "my rules.txt"},
         with(typeset(),
              [](Arguments& a) {
                  a.optionBase = OptionBase::Defaults;
                  a.rulesPath = "my rules.txt";
              })},
        {{"--encoding", "gbk", "--output-encoding", "utf-8"},
         with(typeset(),
              [](Arguments& a) {
                  a.inputEncoding = InputEncoding::Gbk;
                  a.outputEncoding = OutputEncoding::Utf8;
              })},
        {{"--encoding=gb18030", "--output-encoding=gbk"},
         with(typeset(),
              [](Arguments& a) {
                  // Output "gbk" is written as GB18030, while input "gbk" keeps its own value.
                  a.inputEncoding = InputEncoding::Gb18030;
                  a.outputEncoding = OutputEncoding::Gb18030;
              })},
        {{"--encoding", "utf-8", "--encoding", "auto", "--output-encoding", "gb18030",
          "--output-encoding", "same"},
         typeset()},
        {{"--passes", "3", "-o", "out.txt", "in.txt"},
         with(typeset(),
              [](Arguments& a) {
                  // -o names the single output file, and the plain word after it is the input.
                  a.passes = 3;
                  a.outputPath = "out.txt";
                  a.inputPaths = {"in.txt"};
              })},
        {{"convert", "--threads", "3", "--to", "simplified"},
         with(typeset(),
              [](Arguments& a) {
                  // convert takes --threads and needs --to.
                  a.command = Command::Convert;
                  a.threads = 3;
                  a.convertTo = ScriptTarget::Simplified;
              })},
        {{"options", "--none", "--set", "fixQuotes=1"},
         with(typeset(),
              [](Arguments& a) {
                  // The options command takes an option base and --set settings.
                  a.command = Command::Options;
                  a.optionBase = OptionBase::None;
                  a.flagSettings = {{flag("fixQuotes"), true}};
              })},
        {{"convert", "--to", "traditional", "--encoding", "utf-8", "-o", "out.txt", "in.txt"},
         with(typeset(),
              [](Arguments& a) {
                  a.command = Command::Convert;
                  a.convertTo = ScriptTarget::Traditional;
                  a.inputEncoding = InputEncoding::Utf8;
                  a.outputPath = "out.txt";
                  a.inputPaths = {"in.txt"};
              })},
        {{"convert", "--to=simplified"},
         with(typeset(),
              [](Arguments& a) {
                  a.command = Command::Convert;
                  a.convertTo = ScriptTarget::Simplified;
              })},
        {{"html2text", "--encoding=gbk", "-o", "page.txt", "page.html"},
         with(typeset(),
              [](Arguments& a) {
                  // html2text accepts an input encoding, -o and one input file.
                  a.command = Command::Html2Text;
                  a.inputEncoding = InputEncoding::Gbk;
                  a.outputPath = "page.txt";
                  a.inputPaths = {"page.html"};
              })},
        // Help wins over everything after it, even what would be an error.
        {{"--help"}, with(typeset(), [](Arguments& a) { a.command = Command::Help; })},
        {{"convert", "-h", "--bogus"},
         with(typeset(), [](Arguments& a) { a.command = Command::Help; })},
    };
    for (const ValidCase& testCase : cases) {
        const ParseResult result = parseArguments(testCase.args);
        const std::string commandLine = ::testing::PrintToString(testCase.args);
        // ASSERT stops the whole test at the first line that fails to parse, so the comparison
        // below never runs on a failed result.
        ASSERT_TRUE(result.ok()) << commandLine << ": " << result.error;
        EXPECT_TRUE(result.arguments == testCase.expected) << commandLine;
    }
}

struct UsageErrorCase {
    std::vector<std::string> args;
    std::string messagePart;
};

TEST(ParseArguments, UsageErrors) {
    // An error only needs to contain its fragment. --passes rejects zero, negative, trailing
    // characters and overflow. --defaults, --none and --config exclude one another. A command must
    // come first. A batch (--output-dir) needs FILE arguments and refuses "-", -o, --passes and
    // any encoding, and --merge needs --output-dir.
    const std::vector<UsageErrorCase> cases = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"-x"}, "unknown option -x"},
        {{"--config"}, "--config needs a value"},
        {{"-o"}, "-o needs a value"},
        {{"-o", ""}, "-o needs a file name"},
        {{"--defaults", "--none"}, "exclude one another"},
        {{"--config", "a.ini", "--defaults"}, "exclude one another"},
        {{"--set", "fixQuotes"}, "FIELD=0 or FIELD=1"},
        {{"--set", "fixQuotes=2"}, "FIELD=0 or FIELD=1"},
        {{"--set", "fixquotes=1"}, "no option is called 'fixquotes'"},
        {{"--set", "headSignature=1"}, "no option is called"},
        {{"--set", "traditionalVariant=mo"}, "must be standard, tw, twp or hk, not 'mo'"},
        {{"--set", "traditionalVariant="}, "must be standard, tw, twp or hk, not ''"},
        {{"--set", "traditionalVariant=1"}, "must be standard, tw, twp or hk"},
        {{"--set", "traditionalVariant"}, "FIELD=0 or FIELD=1"},
        {{"--encoding", "latin1"}, "--encoding: 'latin1'"},
        {{"--output-encoding", "auto"}, "--output-encoding: 'auto'"},
        {{"--passes", "0"}, "--passes needs"},
        {{"--passes", "-1"}, "--passes needs"},
        {{"--passes", "2x"}, "--passes needs"},
        {{"--passes", "99999999999"}, "--passes needs"},
        {{"--threads", "0"}, "--threads needs"},
        {{"--threads", "two"}, "--threads needs"},
        {{"stats", "--threads", "2"}, "--threads does not apply to the stats command"},
        {{"--defaults=1"}, "--defaults takes no value"},
        {{"--to", "traditional"}, "--to does not apply to the typeset command"},
        {{"--threads", "1", "convert", "--to", "traditional"},
         "(a command comes first: lumetta-cli convert [OPTIONS])"},
        {{"convert"}, "convert needs --to"},
        {{"convert", "--to", "klingon"}, "--to: 'klingon'"},
        {{"convert", "--to", "traditional", "a", "b"}, "at most one FILE"},
        {{"convert", "--to", "traditional", "--defaults"}, "does not apply to the convert command"},
        {{"options", "a.txt"}, "options takes no FILE"},
        {{"options", "-o", "x"}, "does not apply to the options command"},
        {{"options", "--passes", "2"}, "does not apply to the options command"},
        // A batch names its files and writes each in its own encoding, once.
        {{"--output-dir", "out"}, "--output-dir needs FILE arguments"},
        {{"--output-dir", "out", "-"}, "cannot take standard input"},
        {{"--output-dir", "", "a.txt"}, "--output-dir needs a folder"},
        {{"--merge", "a.txt"}, "--merge needs --output-dir"},
        {{"--output-dir", "out", "-o", "x", "a.txt"}, "exclude one another"},
        {{"--output-dir", "out", "--passes", "2", "a.txt"}, "--passes does not apply"},
        {{"--output-dir", "out", "--encoding", "gbk", "a.txt"}, "no --encoding"},
        {{"--output-dir", "out", "--output-encoding", "utf-8", "a.txt"}, "no --encoding"},
        {{"html2text", "--output-dir", "out", "a.html"}, "does not apply to the html2text"},
        {{"stats", "a.txt", "b.txt"}, "stats takes at most one FILE"},
        {{"html2text", "a.html", "b.html"}, "html2text takes at most one FILE"},
        {{"html2text", "--defaults"}, "does not apply to the html2text command"},
        {{"--rules", ""}, "--rules needs a file name"},
        {{"options", "--rules", "r.txt"}, "does not apply to the options command"},
    };
    for (const UsageErrorCase& testCase : cases) {
        const ParseResult result = parseArguments(testCase.args);
        const std::string commandLine = ::testing::PrintToString(testCase.args);
        // A usage error must never parse as ok.
        ASSERT_FALSE(result.ok()) << commandLine;
        EXPECT_NE(result.error.find(testCase.messagePart), std::string::npos)
            << commandLine << ": " << result.error;
    }
}

}  // namespace
}  // namespace lumetta::cli
