/*
 * Checks how option values are read from and written to an INI file held as GB18030 bytes under
 * one section. Flags are on only for a value of 1, integers take their leading number and clamp,
 * text keys are encoded on write, and multi-line text is folded onto one line. A whole
 * TypesetOptions value must survive writeOptions and readOptions, and its keys must appear in a
 * fixed order. Each case builds an IniFile, either from raw lines through fileWith or through the
 * write functions, and reads it back. Several cases reparse file.bytes() with IniFile::fromBytes,
 * so the result rests on the stored text rather than on the in-memory entries.
 */
#include "core/config/optionsconfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/text/codec.h"

namespace lumetta::config {
namespace {

// The file as the configuration store keeps it: section doradevozi, keys in GB18030.
IniFile fileWith(const std::string& lines) {
    // Only the section header and its CR LF are prepended, so callers pass whole key lines, each
    // ending in CR LF; an empty argument gives a section with no keys.
    return IniFile::fromBytes("[doradevozi]\r\n" + lines);
}

// A flag is on only when its stored value, with the blanks around it, reads as exactly 1: " 1 "
// counts, while "01", "true" and empty do not, so this is neither numeric parsing nor boolean
// words.
TEST(OptionsConfig, FlagIsOnOnlyForExactlyOne) {
    struct Case {
        std::string stored;
        bool expected;
    } cases[] = {
        {"1", true}, {"0", false}, {"true", false}, {"01", false}, {"", false}, {" 1 ", true},
    };
    for (const Case& c : cases) {
        // "置顶" (always on top) as the configuration stores it.
        const IniFile file = fileWith("\xD6\xC3\xB6\xA5=" + c.stored + "\r\n");
        EXPECT_EQ(readFlag(file, "置顶"), c.expected) << "'" << c.stored << "'";
    }
    EXPECT_FALSE(readFlag(fileWith(""), "置顶"));  // a missing key is off
}

// readInteger takes leading blanks, an optional sign and the leading digits, and stops at the
// first other character. A value with no digits gives 0, and values beyond the 64-bit range clamp
// to the largest or smallest long long instead of wrapping.
TEST(OptionsConfig, IntegerReadsTheLeadingNumber) {
    struct Case {
        std::string stored;
        long long expected;
    } cases[] = {
        {"12", 12},
        {"12abc", 12},
        {"abc", 0},
        {" -3", -3},
        {"+7", 7},
        {"-", 0},
        {"", 0},
        {"99999999999999999999", 9223372036854775807LL},
        {"-99999999999999999999", -9223372036854775807LL - 1},
    };
    for (const Case& c : cases) {
        const IniFile file = fileWith("n=" + c.stored + "\r\n");
        // The key exists in every case, so the default "5" is never used: even empty or
        // non-numeric values read as 0.
        EXPECT_EQ(readInteger(file, "n", "5"), c.expected) << "'" << c.stored << "'";
    }
    // With the key missing, the default string is parsed like a stored value, so "10" gives 10 and
    // an empty default gives 0.
    EXPECT_EQ(readInteger(fileWith(""), "n", "10"), 10);  // the default, read as text
    EXPECT_EQ(readInteger(fileWith(""), "n", ""), 0);

    IniFile file;
    // writeInteger stores the decimal text, sign included, which readText returns unchanged.
    writeInteger(file, "n", -42);
    EXPECT_EQ(readText(file, "n", ""), "-42");
}

TEST(OptionsConfig, TextKeysAreStoredInGb18030) {
    IniFile file;
    // Only the key is converted to GB18030; the value is stored byte for byte, so it is passed
    // here already in GB18030.
    writeText(file, "字体名称", "\xCB\xCE\xCC\xE5");  // 宋体
    EXPECT_EQ(file.bytes(),
              "[doradevozi]\r\n\xD7\xD6\xCC\xE5\xC3\xFB\xB3\xC6=\xCB\xCE\xCC\xE5\r\n");
    EXPECT_EQ(readText(file, "字体名称", "x"), "\xCB\xCE\xCC\xE5");
    // A missing key gives back the default text unchanged.
    EXPECT_EQ(readText(file, "missing", "\xCB\xCE\xCC\xE5"), "\xCB\xCE\xCC\xE5");
}

TEST(OptionsConfig, MultiLineTextIsStoredOnOneLine) {
    IniFile file;
    // Each CR LF pair becomes the single byte 0xFF on write so that the value fits on one INI
    // line, and readMultiLineText turns each 0xFF back into CR LF.
    writeMultiLineText(file, "首签名", "line one\r\nline two");
    // "首签名" in GB18030, then the text with 0xFF where the CR LF was.
    EXPECT_EQ(file.bytes(), "[doradevozi]\r\n\xCA\xD7\xC7\xA9\xC3\xFB=line one\xFFline two\r\n");
    EXPECT_EQ(readMultiLineText(IniFile::fromBytes(file.bytes()), "首签名"),
              "line one\r\nline two");
    // A lone CR or LF is no line break and is stored as it is.
    EXPECT_EQ(readMultiLineText(fileWith("k=a\xFF\xFF"
                                         "b\r\n"),
                                "k"),
              "a\r\n\r\nb");
}

// The options read back must equal those written in every field, signatures, variant and heading
// pattern included.
TEST(OptionsConfig, OptionsSurviveAWriteAndARead) {
    engine::TypesetOptions options;
    options.indentParagraphs = true;
    options.joinBrokenLines = true;
    options.fixQuotes = true;
    options.saveEditorState = true;
    options.headSignature = "\xD6\xD0\r\n#YYYY";  // 中, then the year macro
    options.tailSignature = "tail";
    options.signaturesEnabled = true;
    options.traditionalVariant = engine::TraditionalVariant::TaiwanPhrases;
    options.chapterHeadingPattern = "^第.+回$";

    IniFile file;
    writeOptions(file, options);
    engine::TypesetOptions read;
    read.trimParagraphs = true;  // every flag is read, a stale one does not survive
    readOptions(IniFile::fromBytes(file.bytes()), read);
    EXPECT_EQ(read, options);

    // Each flag lands under its own key.
    for (const engine::OptionFlag& flag : engine::optionFlags()) {
        engine::TypesetOptions single;
        // The pointer-to-member access sets only the field that this entry names.
        single.*flag.member = true;
        IniFile one;
        writeOptions(one, single);
        engine::TypesetOptions back;
        readOptions(one, back);
        EXPECT_EQ(back, single) << flag.fieldName;
    }
}

// On default options every flag is written as 0. Each key is searched as its GB18030 form followed
// by "=0" and CR LF, and each must lie after the one before it in optionFlags order.
TEST(OptionsConfig, OptionsAreWrittenInTheirOrder) {
    IniFile file;
    writeOptions(file, engine::TypesetOptions{});
    const std::string bytes = file.bytes();
    // The section header comes before every key, so the first found position is above 0 whenever
    // the key is present.
    std::size_t previous = 0;
    for (const engine::OptionFlag& flag : engine::optionFlags()) {
        const std::size_t at = bytes.find(text::utf8ToGb18030(flag.configKey) + "=0\r\n");
        ASSERT_NE(at, std::string::npos) << flag.fieldName;
        EXPECT_GT(at, previous) << flag.fieldName;
        previous = at;
    }
    // The head signature key must follow the last flag. The file must end with the variant of
    // default options, written by its name "standard".
    EXPECT_GT(bytes.find("\xCA\xD7\xC7\xA9\xC3\xFB="), previous);  // 首签名 follows the flags
    // 首尾签名, then 繁体字标准 last
    EXPECT_TRUE(bytes.ends_with("\xCA\xD7\xCE\xB2\xC7\xA9\xC3\xFB=0\r\n" +
                                text::utf8ToGb18030("繁体字标准") + "=standard\r\n"));
}

// Each variant is written as a short lowercase name. The raw value under kSection, the value after
// reparsing and the absence of an unknown report are all checked for each one.
TEST(OptionsConfig, TraditionalVariantIsStoredByItsName) {
    struct Case {
        engine::TraditionalVariant variant;
        std::string stored;
    } cases[] = {
        {engine::TraditionalVariant::Standard, "standard"},
        {engine::TraditionalVariant::Taiwan, "tw"},
        {engine::TraditionalVariant::TaiwanPhrases, "twp"},
        {engine::TraditionalVariant::HongKong, "hk"},
    };
    for (const Case& c : cases) {
        engine::TypesetOptions options;
        options.traditionalVariant = c.variant;
        IniFile file;
        writeOptions(file, options);
        EXPECT_EQ(file.value(kSection, text::utf8ToGb18030("繁体字标准")), c.stored);
        engine::TypesetOptions read;
        readOptions(IniFile::fromBytes(file.bytes()), read);
        EXPECT_EQ(read.traditionalVariant, c.variant) << c.stored;
        EXPECT_EQ(unknownTraditionalVariant(file), std::nullopt) << c.stored;
    }
}

// readOptions falls back to Standard for a missing key or any name not matched exactly: the match
// is case-sensitive ("TW") and not by prefix ("twpp"). unknownTraditionalVariant returns the
// stored text for any unrecognised value, even an empty one, and nullopt only when the key is
// absent.
TEST(OptionsConfig, UnknownTraditionalVariantReadsAsStandardAndIsReported) {
    struct Case {
        const char* stored;  // nullptr: key missing
        std::optional<std::string> unknown;
    } cases[] = {
        {nullptr, std::nullopt}, {"mo", "mo"}, {"", ""}, {"TW", "TW"}, {"twpp", "twpp"},
    };
    for (const Case& c : cases) {
        IniFile file;
        engine::TypesetOptions read;
        read.traditionalVariant = engine::TraditionalVariant::HongKong;  // replaced by the read
        // setValue is given the key already in GB18030, unlike the read and write helpers, which
        // take UTF-8 keys.
        if (c.stored) file.setValue(kSection, text::utf8ToGb18030("繁体字标准"), c.stored);
        readOptions(file, read);
        EXPECT_EQ(read.traditionalVariant, engine::TraditionalVariant::Standard);
        EXPECT_EQ(unknownTraditionalVariant(file), c.unknown);
    }
}

}  // namespace
}  // namespace lumetta::config
