/*
 * Reads and writes the typesetting options in the INI section kSection. storedValue and store
 * convert each UTF-8 key to GB18030 on every call, and the typed helpers for flags, text,
 * integers, multi-line text and the traditional variant are all built on those two. readOptions
 * and writeOptions walk engine::optionFlags() through pointers to members, then handle the two
 * signatures, the signature switch, the variant and the chapter-heading rule one at a time. Values
 * pass through as stored bytes; only the chapter-heading rule is converted between GB18030 and
 * UTF-8 here.
 */
#include "core/config/optionsconfig.h"

#include <array>
#include <limits>
#include <utility>

#include "core/text/codec.h"
#include "core/text/textprimitives.h"

namespace lumetta::config {

namespace {

constexpr std::string_view kHeadSignatureKey = "首签名";
constexpr std::string_view kTailSignatureKey = "尾签名";
constexpr std::string_view kSignaturesEnabledKey = "首尾签名";
// Stands for each CR LF in a stored multi-line value; readMultiLineText turns every such byte back
// into CR LF.
constexpr std::string_view kStoredLineBreak = "\xFF";

using engine::TraditionalVariant;
// The order matters: traditionalVariantFromName returns the first matching entry, and
// traditionalVariantName falls back to the front entry, "standard".
constexpr std::array<std::pair<TraditionalVariant, std::string_view>, 4> kVariantNames{{
    {TraditionalVariant::Standard, "standard"},
    {TraditionalVariant::Taiwan, "tw"},
    {TraditionalVariant::TaiwanPhrases, "twp"},
    {TraditionalVariant::HongKong, "hk"},
}};

// The file holds GB18030 keys, so the UTF-8 key is converted before each lookup; the value comes
// back unconverted.
std::optional<std::string> storedValue(const IniFile& file, std::string_view key) {
    return file.value(kSection, text::utf8ToGb18030(key));
}

void store(IniFile& file, std::string_view key, std::string_view value) {
    file.setValue(kSection, text::utf8ToGb18030(key), value);
}

// Text-to-integer as the C library reads it: leading blanks, an optional sign, then as many
// digits as there are. Values beyond the range stop at its ends.
long long textToInteger(std::string_view text) {
    // Example: " -12ab" skips the blank, sees '-', reads 1 and 2 and returns -12. Empty or
    // all-blank text, or a sign with no digits after it, gives 0.
    std::size_t pos = text.find_first_not_of(" \t\r\n\v\f");
    if (pos == std::string_view::npos) return 0;
    const bool negative = text[pos] == '-';
    if (text[pos] == '-' || text[pos] == '+') ++pos;
    using Limits = std::numeric_limits<long long>;
    // For a negative number the limit is 2^63, one more than max, so the most negative value can
    // be read without overflowing.
    const unsigned long long limit = negative ? 0ull - Limits::min() : Limits::max();
    unsigned long long magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        const unsigned digit = static_cast<unsigned>(text[pos] - '0');
        // magnitude * 10 + digit exceeds limit exactly when magnitude > (limit - digit) / 10.
        // Example, positive: with magnitude 922337203685477580, digit 8 gives (limit - 8) / 10 =
        // 922337203685477579, which is smaller, so the result clamps to max; digit 7 passes and
        // gives max exactly.
        if (magnitude > (limit - digit) / 10) return negative ? Limits::min() : Limits::max();
        magnitude = magnitude * 10 + digit;
    }
    // The negation is done in unsigned arithmetic and wraps modulo 2^64, so a magnitude of 2^63
    // becomes min.
    return negative ? static_cast<long long>(0ull - magnitude) : static_cast<long long>(magnitude);
}

}  // namespace

bool readFlag(const IniFile& file, std::string_view key) {
    // A missing key gives nullopt, which compares unequal, so it reads as off; "01" or " 1" is off
    // too.
    return storedValue(file, key) == "1";
}

void writeFlag(IniFile& file, std::string_view key, bool on) {
    store(file, key, on ? "1" : "0");
}

// The default applies only to a missing key; a key stored with an empty value returns empty.
std::string readText(const IniFile& file, std::string_view key, std::string_view defaultValue) {
    return storedValue(file, key).value_or(std::string(defaultValue));
}

void writeText(IniFile& file, std::string_view key, std::string_view value) {
    store(file, key, value);
}

// The default is text and goes through the same parsing as a stored value.
long long readInteger(const IniFile& file, std::string_view key, std::string_view defaultValue) {
    return textToInteger(readText(file, key, defaultValue));
}

void writeInteger(IniFile& file, std::string_view key, long long value) {
    store(file, key, std::to_string(value));
}

std::string readMultiLineText(const IniFile& file, std::string_view key) {
    return text::replaceAll(readText(file, key, ""), kStoredLineBreak, text::kCrLf);
}

void writeMultiLineText(IniFile& file, std::string_view key, std::string_view value) {
    // Only CR LF pairs are replaced; a lone CR or LF is stored as it is.
    store(file, key, text::replaceAll(value, text::kCrLf, kStoredLineBreak));
}

std::string_view traditionalVariantName(TraditionalVariant variant) {
    for (const auto& [known, name] : kVariantNames)
        if (known == variant) return name;
    // Reached only for a value missing from kVariantNames; it is written as "standard".
    return kVariantNames.front().second;
}

std::optional<TraditionalVariant> traditionalVariantFromName(std::string_view name) {
    for (const auto& [variant, known] : kVariantNames)
        if (known == name) return variant;
    return std::nullopt;
}

TraditionalVariant readTraditionalVariant(const IniFile& file) {
    const std::optional<std::string> stored = storedValue(file, kTraditionalVariantKey);
    if (!stored) return TraditionalVariant::Standard;
    // A stored name that matches no entry also reads as Standard.
    return traditionalVariantFromName(*stored).value_or(TraditionalVariant::Standard);
}

void writeTraditionalVariant(IniFile& file, TraditionalVariant variant) {
    store(file, kTraditionalVariantKey, traditionalVariantName(variant));
}

std::optional<std::string> unknownTraditionalVariant(const IniFile& file) {
    std::optional<std::string> stored = storedValue(file, kTraditionalVariantKey);
    // A missing key gives nullopt through `stored` itself, so only a present, unrecognised value
    // is returned.
    if (stored && traditionalVariantFromName(*stored)) return std::nullopt;
    return stored;
}

// Fields of `options` not named here are left as they were. The chapter-heading rule is read with
// an empty default and converted to UTF-8.
void readOptions(const IniFile& file, engine::TypesetOptions& options) {
    for (const engine::OptionFlag& flag : engine::optionFlags())
        options.*flag.member = readFlag(file, flag.configKey);
    options.headSignature = readMultiLineText(file, kHeadSignatureKey);
    options.tailSignature = readMultiLineText(file, kTailSignatureKey);
    options.signaturesEnabled = readFlag(file, kSignaturesEnabledKey);
    options.traditionalVariant = readTraditionalVariant(file);
    options.chapterHeadingPattern =
        text::gb18030ToUtf8(readText(file, kChapterHeadingPatternKey, ""));
}

void writeChapterHeadingPattern(IniFile& file, const std::string& utf8Pattern) {
    // An empty rule is left out, so that files that never had one keep their keys.
    if (!utf8Pattern.empty() || storedValue(file, kChapterHeadingPatternKey))
        store(file, kChapterHeadingPatternKey, text::utf8ToGb18030(utf8Pattern));
}

// Writes the same keys, in the same order, as readOptions reads them.
void writeOptions(IniFile& file, const engine::TypesetOptions& options) {
    for (const engine::OptionFlag& flag : engine::optionFlags())
        writeFlag(file, flag.configKey, options.*flag.member);
    writeMultiLineText(file, kHeadSignatureKey, options.headSignature);
    writeMultiLineText(file, kTailSignatureKey, options.tailSignature);
    writeFlag(file, kSignaturesEnabledKey, options.signaturesEnabled);
    writeTraditionalVariant(file, options.traditionalVariant);
    writeChapterHeadingPattern(file, options.chapterHeadingPattern);
}

}  // namespace lumetta::config
