#include "text/widthforms.h"

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>

#include "text/codec.h"
#include "text/gb18030.h"

namespace lumetta::text {

namespace {

constexpr unsigned char kFirstAscii = 0x20;  // the space, paired with U+3000
constexpr unsigned char kLastAscii = 0x7E;
constexpr std::size_t kPairCount = kLastAscii - kFirstAscii + 1;

// The GB18030 bytes of the full-width forms are taken from the codec rather than written out:
// they do not all follow the ASCII order (U+FF04 is A1 E7, not A3 A4, which is "￥" U+FFE5).
struct WidthTables {
    std::array<std::string, kPairCount> fullForm;  // indexed by ASCII byte - kFirstAscii
    std::array<char, 0x10000> halfForm{};          // indexed by the two bytes; 0: no pair
};

std::string utf8Of(char32_t codePoint) {
    // Every full-width form lies in U+3000-U+FFFF: three UTF-8 bytes.
    return {static_cast<char>(0xE0 | (codePoint >> 12)),
            static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
            static_cast<char>(0x80 | (codePoint & 0x3F))};
}

std::size_t twoByteIndex(std::string_view character) {
    return static_cast<unsigned char>(character[0]) << 8 | static_cast<unsigned char>(character[1]);
}

std::unique_ptr<WidthTables> buildTables() {
    auto tables = std::make_unique<WidthTables>();
    for (unsigned ascii = kFirstAscii; ascii <= kLastAscii; ++ascii) {
        const char32_t fullWidth = ascii == kFirstAscii ? 0x3000 : 0xFF01 + (ascii - 0x21);
        std::string bytes = utf8ToGb18030(utf8Of(fullWidth));
        if (bytes.size() != 2) {
            throw std::logic_error("a full-width form is not a two-byte GB18030 character");
        }
        tables->halfForm[twoByteIndex(bytes)] = static_cast<char>(ascii);
        tables->fullForm[ascii - kFirstAscii] = std::move(bytes);
    }
    return tables;
}

const WidthTables& widthTables() {
    static const std::unique_ptr<WidthTables> tables = buildTables();
    return *tables;
}

}  // namespace

std::optional<std::string_view> halfWidthPartner(std::string_view character) {
    if (character.size() != 2) return std::nullopt;
    static const WidthTables& tables = widthTables();
    const char* half = &tables.halfForm[twoByteIndex(character)];
    if (*half == '\0') return std::nullopt;
    return std::string_view(half, 1);
}

std::string halfWidthForms(std::string_view text) {
    return replaceCharacters(text, halfWidthPartner);
}

std::string fullWidthForms(std::string_view text) {
    const WidthTables& tables = widthTables();
    return replaceCharacters(text, [&](std::string_view character) {
        const auto byte = static_cast<unsigned char>(character[0]);
        return character.size() == 1 && byte >= kFirstAscii && byte <= kLastAscii
                   ? std::optional<std::string_view>(tables.fullForm[byte - kFirstAscii])
                   : std::nullopt;
    });
}

}  // namespace lumetta::text
