#include "core/engine/directoryfingerprint.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace lumetta::engine {

namespace {

// FNV-1a over eight bytes at a time (the last few one by one): a byte at a time took 1.6 ms
// for OpenCC's 1.2 MB, which every first script conversion of a run waits for.
class Fnv1a {
public:
    void add(const char* bytes, std::size_t size) {
        std::size_t i = 0;
        for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, sizeof word);
            mix(word);
        }
        for (; i < size; ++i) mix(static_cast<unsigned char>(bytes[i]));
    }
    void add(const std::string& text) { add(text.data(), text.size() + 1); }  // with its NUL
    std::uint64_t value() const { return m_value; }

private:
    void mix(std::uint64_t value) {
        m_value ^= value;
        m_value *= 0x100000001B3ULL;
    }

    std::uint64_t m_value = 0xCBF29CE484222325ULL;
};

}  // namespace

std::optional<std::uint64_t> fingerprintDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        if (entry.is_regular_file(error)) files.push_back(entry.path());
        if (error) return std::nullopt;
    }
    if (error) return std::nullopt;
    std::ranges::sort(files);

    Fnv1a hash;
    std::array<char, 1 << 16> buffer;
    for (const std::filesystem::path& file : files) {
        hash.add(file.filename().string());
        hash.add(std::to_string(std::filesystem::file_size(file, error)));
        if (error) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0)
            hash.add(buffer.data(), static_cast<std::size_t>(in.gcount()));
        if (in.bad()) return std::nullopt;
    }
    return hash.value();
}

}  // namespace lumetta::engine
