// libFuzzer target for the INI file and the program's settings in it.
//
// Input: a section name, a key and a value, each ended by LF, then the bytes of a file.
// Inputs whose name or value the file format cannot hold are passed over: a section name with
// "]", a key with "=" or that starts with "[", a name or value with a blank at either end
// (the reader trims blanks, as the profile functions do).
//
// Properties besides the sanitizers' findings:
//   - writing the file and reading it back gives the same bytes;
//   - after setValue, the file read back gives the value written; every other line is
//     unchanged: exactly one line was rewritten (keeping the key's spelling), or one key line
//     was inserted, or a header and a key line were appended at the end;
//   - the program's settings, read from any file, written into it and read again, come back
//     the same (the loaded-file flag is written as whether a file path is stored).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/appsettings.h"
#include "core/config/inifile.h"
#include "fuzzchecks.h"

namespace {

using fuzzchecks::require;
using fuzzchecks::requireEqual;
using lumetta::config::IniFile;

constexpr std::string_view kBlanks = " \t";

// Cuts the next LF-ended field off `rest`; false when there is no LF left.
bool takeField(std::string_view& rest, std::string_view& field) {
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) return false;
    field = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return true;
}

bool trimmed(std::string_view text) {
    return text.empty() || (kBlanks.find(text.front()) == std::string_view::npos &&
                            kBlanks.find(text.back()) == std::string_view::npos);
}

std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The lines of the file as written: each ends with CR LF.
std::vector<std::string_view> linesOf(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find("\r\n");
        require(end != std::string_view::npos, "every written line ends with CR LF");
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end + 2);
    }
    return lines;
}

// Whether `after` is `before` with the one change that setValue may make.
bool isOneSetValue(const std::vector<std::string_view>& before,
                   const std::vector<std::string_view>& after, std::string_view section,
                   std::string_view key, std::string_view value) {
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    std::size_t same = 0;
    while (same < before.size() && same < after.size() && before[same] == after[same]) ++same;
    const auto restEqual = [&](std::size_t beforeFrom, std::size_t afterFrom) {
        return std::equal(before.begin() + beforeFrom, before.end(), after.begin() + afterFrom,
                          after.end());
    };
    if (after.size() == before.size()) {
        if (same == before.size()) return true;  // the value was already there
        // The key keeps the spelling it had in the file.
        const std::string_view old = before[same];
        const std::string rewritten =
            std::string(trimBlanks(old.substr(0, old.find('=')))) + "=" + std::string(value);
        return old.find('=') != std::string_view::npos && after[same] == rewritten &&
               restEqual(same + 1, same + 1);
    }
    if (after.size() == before.size() + 1)
        return after[same] == keyLine && restEqual(same, same + 1);
    if (after.size() == before.size() + 2 && same == before.size())
        return after[same] == "[" + std::string(section) + "]" && after[same + 1] == keyLine;
    return false;
}

void checkSetValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                   std::string_view value) {
    IniFile file = IniFile::fromBytes(fileBytes);
    const std::string before = file.bytes();
    requireEqual(IniFile::fromBytes(before).bytes(), before, "a written file reads back the same");

    file.setValue(section, key, value);
    const std::string after = file.bytes();
    const IniFile readBack = IniFile::fromBytes(after);
    requireEqual(readBack.bytes(), after, "a written file reads back the same");
    requireEqual(readBack.value(section, key).value_or("<missing>"), value,
                 "the value written is read back");
    if (!isOneSetValue(linesOf(before), linesOf(after), section, key, value)) {
        fuzzchecks::printEscaped("before", before);
        fuzzchecks::printEscaped("after ", after);
        fuzzchecks::fail("setValue changes one key and nothing else");
    }
}

void checkSettingsRoundTrip(std::string_view fileBytes) {
    using namespace lumetta::config;
    IniFile file = IniFile::fromBytes(fileBytes);
    const AppSettings read = readAppSettings(file);
    writeAppSettings(file, read);
    const AppSettings readAgain = readAppSettings(IniFile::fromBytes(file.bytes()));

    AppSettings expected = read;
    if (read.options.saveEditorState)
        expected.editing.fileAssociated = !read.editing.associatedFilePath.empty();
    if (!(readAgain == expected)) {
        fuzzchecks::printEscaped("file", file.bytes());
        fuzzchecks::fail("settings read, written and read again come back the same");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view section, key, value;
    if (!takeField(rest, section) || !takeField(rest, key) || !takeField(rest, value)) return 0;

    checkSettingsRoundTrip(rest);

    const bool fitsTheFormat = section.find(']') == std::string_view::npos &&
                               key.find('=') == std::string_view::npos && !key.starts_with('[') &&
                               trimmed(section) && trimmed(key) && trimmed(value);
    if (fitsTheFormat) checkSetValue(rest, section, key, value);
    return 0;
}
