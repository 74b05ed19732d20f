#pragma once
// The configuration keys of `config.ini` (section "doradevozi") and their value forms, as far
// as the engine needs them: the option flags, the signatures and whether they are enabled.
// Keys are given in UTF-8 and stored in GB18030; values are GB18030 bytes.

#include <optional>
#include <string>
#include <string_view>

#include "core/config/inifile.h"
#include "core/engine/typesetoptions.h"

namespace lumetta::config {

inline constexpr std::string_view kSection = "doradevozi";

// Flag: stored "1" or "0"; on only when the stored text is exactly "1" (a missing key is off).
bool readFlag(const IniFile& file, std::string_view key);
void writeFlag(IniFile& file, std::string_view key, bool on);

// Text: the stored bytes, or `defaultValue` when the key is missing.
std::string readText(const IniFile& file, std::string_view key, std::string_view defaultValue);
void writeText(IniFile& file, std::string_view key, std::string_view value);

// Integer: the leading decimal number of the text, as text-to-integer conversion reads it
// (text that is no number gives 0).
long long readInteger(const IniFile& file, std::string_view key, std::string_view defaultValue);
void writeInteger(IniFile& file, std::string_view key, long long value);

// Multi-line text: every CR LF is stored as the single byte 0xFF.
std::string readMultiLineText(const IniFile& file, std::string_view key);
void writeMultiLineText(IniFile& file, std::string_view key, std::string_view value);

// The traditional forms ("繁体字标准"): stored as "standard", "tw", "twp" or "hk", the names
// that lumetta-cli's --set takes too. A missing key, or a value that names no variant, reads
// as the standard forms.
inline constexpr std::string_view kTraditionalVariantKey = "繁体字标准";
std::string_view traditionalVariantName(engine::TraditionalVariant variant);
std::optional<engine::TraditionalVariant> traditionalVariantFromName(std::string_view name);
engine::TraditionalVariant readTraditionalVariant(const IniFile& file);
void writeTraditionalVariant(IniFile& file, engine::TraditionalVariant variant);
// The stored value (GB18030) when it names no variant, else nothing: it reads as the standard
// forms and the next save replaces it, so callers that can tell the user say so.
std::optional<std::string> unknownTraditionalVariant(const IniFile& file);

// The user's chapter-heading rule ("章节标题规则"), a regular expression stored as GB18030 and
// handed to the engine as UTF-8; absent or empty: the built-in rule.
inline constexpr std::string_view kChapterHeadingPatternKey = "章节标题规则";
void writeChapterHeadingPattern(IniFile& file, const std::string& utf8Pattern);

// The option flags, "首签名", "尾签名", "首尾签名" and "繁体字标准"; a missing key reads as off,
// empty or the standard forms.
void readOptions(const IniFile& file, engine::TypesetOptions& options);
// The option flags in write order, then the signatures, "首尾签名" and "繁体字标准".
void writeOptions(IniFile& file, const engine::TypesetOptions& options);

}  // namespace lumetta::config
