#pragma once
// An INI file with Windows private-profile semantics, the format config.ini has always had:
// reading a missing file, section or key gives the caller's default; writing replaces an
// existing value in place and appends new sections and keys in the order first written.
// Everything is raw bytes (the file is GBK text with CR LF); nothing is decoded.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumetta::config {

class IniFile {
public:
    IniFile() = default;
    static IniFile fromBytes(std::string_view bytes);

    // Reads the file at `path`. A missing file gives an empty IniFile and true; a file that
    // exists but cannot be read gives false and `error` (when given) says why.
    static bool load(const std::string& path, IniFile& out, std::string* error = nullptr);

    // Writes atomically (a temporary file in the same folder, then a rename). On failure the
    // old file is left intact, false is returned and `error` says why.
    bool save(const std::string& path, std::string* error = nullptr) const;

    std::string bytes() const;

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string value(std::string_view section, std::string_view key,
                      std::string_view defaultValue) const;
    void setValue(std::string_view section, std::string_view key, std::string_view value);

private:
    std::vector<std::string> m_lines;  // without their line ends
};

}  // namespace lumetta::config
