/*
 * Keeps config.ini as a list of lines without their ends, parsed again on each lookup. value finds
 * the first section header that matches and then a key line under it; setValue edits a line or
 * inserts one; bytes and save join the lines with CR LF. Names are compared character by character
 * in GB18030, so case is folded only for single-byte ASCII letters. Loading reads the whole file
 * with POSIX calls, and saving goes through the atomic writer with Durability::Synced.
 */
#include "core/config/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/io/atomicfile.h"
#include "core/text/gb18030.h"

namespace lumetta::config {

namespace {

constexpr std::string_view kBlanks = " \t";

// Only spaces and tabs are trimmed; a line of nothing but blanks gives an empty view.
std::string_view trimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

char asciiLower(char byte) {
    return byte >= 'A' && byte <= 'Z' ? byte - 'A' + 'a' : byte;
}

// Names compare as the profile functions compare them: ASCII letters without regard to case,
// every other character exactly. The walk is by character so that the trail byte of a
// Chinese character (D5 66 vs D5 46) is never folded.
bool sameName(std::string_view a, std::string_view b) {
    // Names of different byte lengths can never match, because folding ASCII case keeps every byte
    // count.
    if (a.size() != b.size()) return false;
    for (std::size_t pos = 0; pos < a.size();) {
        const std::size_t length = text::charLength(a, pos);
        if (length != text::charLength(b, pos)) return false;
        if (length == 1) {
            if (asciiLower(a[pos]) != asciiLower(b[pos])) return false;
        } else if (a.substr(pos, length) != b.substr(pos, length)) {
            return false;
        }
        pos += length;
    }
    return true;
}

// The name of a section header line, or nothing when the line is no header.
std::optional<std::string_view> sectionName(std::string_view line) {
    // Leading blanks are allowed, text after "]" is ignored, and a header with no "]" takes the
    // rest of the line. Example: "  [ 设置 ] x" gives "设置".
    line = trimBlanks(line);
    if (!line.starts_with('[')) return std::nullopt;
    line.remove_prefix(1);
    return trimBlanks(line.substr(0, line.find(']')));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

// The key and value of a "key=value" line, or nothing for any other line.
std::optional<KeyLine> keyLine(std::string_view line) {
    // A line that starts with "[" is never a key line, even when it contains "=".
    if (sectionName(line)) return std::nullopt;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // Only the first "=" splits the line: "a = b=c" gives key "a" and value "b=c".
    return KeyLine{trimBlanks(line.substr(0, equals)), trimBlanks(line.substr(equals + 1))};
}

std::string errnoText() {
    return std::strerror(errno);
}

void report(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
}

}  // namespace

IniFile IniFile::fromBytes(std::string_view bytes) {
    IniFile file;
    while (!bytes.empty()) {
        // Both LF and CR LF end a line, and a last line without LF is kept. A final LF adds no
        // empty line: "a\r\nb\n" gives the lines "a" and "b".
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        file.m_lines.emplace_back(line);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    }
    return file;
}

bool IniFile::load(const std::string& path, IniFile& out, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as a missing file; any other open failure is reported.
        if (errno == ENOENT) {
            out = IniFile();
            return true;
        }
        report(error, errnoText());
        return false;
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        // A read of zero bytes means end of file; an interrupted read is retried rather than
        // treated as an error.
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            report(error, errnoText());
            ::close(fd);
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fd);
    out = fromBytes(bytes);
    return true;
}

bool IniFile::save(const std::string& path, std::string* error) const {
    std::string reason;
    if (io::writeFileAtomically(path, bytes(), reason, io::Durability::Synced)) return true;
    report(error, std::move(reason));
    return false;
}

std::string IniFile::bytes() const {
    std::string out;
    // Every line, the last one included, ends with CR LF, so a file loaded with lone LFs is saved
    // with CR LF.
    for (const std::string& line : m_lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (const std::string& line : m_lines) {
        if (const auto name = sectionName(line)) {
            // Only the first section of a name counts, as with the profile functions.
            if (inSection) return std::nullopt;
            inSection = sameName(*name, section);
        } else if (inSection) {
            const auto entry = keyLine(line);
            // Within the section the first matching key wins; later duplicates are never seen.
            if (entry && sameName(entry->key, key)) return std::string(entry->value);
        }
    }
    return std::nullopt;
}

std::string IniFile::value(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const {
    // A stored empty value, as in "key=", gives "" and not the default.
    return value(section, key).value_or(std::string(defaultValue));
}

void IniFile::setValue(std::string_view section, std::string_view key, std::string_view value) {
    // The first section of the name is edited, the same one that value reads.
    std::size_t header = m_lines.size();
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines[i]);
        if (name && sameName(*name, section)) {
            header = i;
            break;
        }
    }
    // A missing section is appended at the end of the file, together with its key.
    if (header == m_lines.size()) {
        m_lines.push_back("[" + std::string(section) + "]");
        m_lines.push_back(std::string(key) + "=" + std::string(value));
        return;
    }
    std::size_t insertAt = header + 1;
    // The scan stops at the next header. insertAt follows the last key line, so a new key goes
    // straight after it, before any trailing blank or comment lines: in "[s]", "a=1", "", ";c" it
    // goes in at index 2.
    for (std::size_t i = header + 1; i < m_lines.size() && !sectionName(m_lines[i]); ++i) {
        const auto entry = keyLine(m_lines[i]);
        if (!entry) continue;
        if (sameName(entry->key, key)) {
            // The key keeps the spelling it has in the file.
            m_lines[i] = std::string(entry->key) + "=" + std::string(value);
            return;
        }
        insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   std::string(key) + "=" + std::string(value));
}

}  // namespace lumetta::config
