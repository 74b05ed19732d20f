#include "engine/widthconversion.h"

#include <optional>

#include "text/gb18030.h"
#include "text/widthforms.h"

namespace lumetta::engine {

namespace {

// Chinese punctuation that has no full-width form but a usual ASCII stand-in, or nothing.
std::optional<std::string_view> asciiStandIn(std::string_view character) {
    if (character.size() != 2 || character[0] != '\xA1') return std::nullopt;
    switch (static_cast<unsigned char>(character[1])) {
        case 0xA3: return ".";    // 。
        case 0xAA: return "-";    // —
        case 0xB0: return "\"";  // “
        case 0xB1: return "\"";  // ”
        case 0xAF: return "'";    // ’
        case 0xAE: return "'";    // ‘
        default: return std::nullopt;
    }
}

}  // namespace

// Both mappings turn whole characters into ASCII, which neither can match again, so one pass
// gives the same result as the full-width forms first and the punctuation after.
std::string convertToHalfWidth(std::string_view line) {
    return text::replaceCharacters(line, [](std::string_view character) {
        if (auto partner = text::halfWidthPartner(character)) return partner;
        return asciiStandIn(character);
    });
}

std::string convertToFullWidth(std::string_view line) {
    return text::fullWidthForms(line);
}

}  // namespace lumetta::engine
