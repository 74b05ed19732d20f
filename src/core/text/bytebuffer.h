#pragma once
// ByteBuffer: a growable byte buffer, the engine's working store for whole texts.
// Positions are 1-based, -1 means "absent"; finds and replacements match whole characters
// (textprimitives.h).

#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::text {

class ByteBuffer {
public:
    ByteBuffer() = default;
    explicit ByteBuffer(std::string bytes) : m_bytes(std::move(bytes)) {}

    void set(std::string bytes) { m_bytes = std::move(bytes); }
    // A copy of `length` bytes from 1-based `start`; the defaults take everything.
    std::string bytes(std::size_t start = 1, std::size_t length = std::string::npos) const;
    std::string_view view() const { return m_bytes; }
    std::string take() { return std::move(m_bytes); }

    std::size_t length() const { return m_bytes.size(); }
    bool empty() const { return m_bytes.empty(); }
    void clear() { m_bytes.clear(); }
    void reserve(std::size_t capacity) { m_bytes.reserve(capacity); }
    void append(std::string_view bytes) { m_bytes.append(bytes); }
    // Appends `prefix`, `line` and a CR LF with one look at the room: the main pass puts out
    // every line so, and three appends cost it more than copying the short lines did.
    void appendLine(std::string_view prefix, std::string_view line) {
        const std::size_t at = m_bytes.size();
        const std::size_t size = at + prefix.size() + line.size() + 2;
        // The length is returned from here: GCC 12's library hands the operation the new
        // capacity in place of `size` when the string grows.
        m_bytes.resize_and_overwrite(size, [&](char* bytes, std::size_t) {
            char* end = bytes + at;
            std::char_traits<char>::copy(end, prefix.data(), prefix.size());
            end += prefix.size();
            std::char_traits<char>::copy(end, line.data(), line.size());
            end[line.size()] = '\r';
            end[line.size() + 1] = '\n';
            return size;
        });
    }
    void prepend(std::string_view bytes) { m_bytes.insert(0, bytes); }

    long long find(std::string_view pattern, long long from = 1) const;
    long long findLast(std::string_view pattern) const;
    void replaceAll(std::string_view pattern, std::string_view replacement);

    bool startsWith(std::string_view bytes) const { return m_bytes.starts_with(bytes); }
    bool endsWith(std::string_view bytes) const { return m_bytes.ends_with(bytes); }
    // Drops `count` bytes at the front or the back (all of them when fewer are held).
    void removeFront(std::size_t count) { m_bytes.erase(0, count); }
    void removeBack(std::size_t count);

private:
    std::string m_bytes;
};

}  // namespace lumetta::text
