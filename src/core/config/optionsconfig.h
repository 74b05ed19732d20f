#pragma once
// The configuration keys of `config.ini` (section "doradevozi") and their value forms, as far
// as the engine needs them: the option flags, the signatures and whether they are enabled.
// Keys are given in UTF-8 and stored in GB18030; values are GB18030 bytes.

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

// The twenty flags, "首签名", "尾签名" and "首尾签名"; a missing key reads as off or empty.
void readOptions(const IniFile& file, engine::TypesetOptions& options);
// The twenty flags in write order, then the signatures and "首尾签名".
void writeOptions(IniFile& file, const engine::TypesetOptions& options);

}  // namespace lumetta::config
