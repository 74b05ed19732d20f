#include "engine/widthconversion.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "text/gb18030.h"
#include "text/widthforms.h"

namespace lumetta::engine {

namespace {

// Chinese punctuation that has no full-width form but a usual ASCII stand-in. Each mark turns
// into ASCII, which no later mark can match, so one pass gives the same result as replacing
// the marks one after the other.
constexpr std::array<std::pair<std::string_view, char>, 6> kPunctuationToAscii{{
    {"\xA1\xA3", '.'},   // 。
    {"\xA1\xAA", '-'},   // —
    {"\xA1\xB0", '"'},   // “
    {"\xA1\xB1", '"'},   // ”
    {"\xA1\xAF", '\''},  // ’
    {"\xA1\xAE", '\''},  // ‘
}};

}  // namespace

std::string convertToHalfWidth(std::string_view line) {
    const std::string halfWidth = text::halfWidthForms(line);
    std::string result;
    result.reserve(halfWidth.size());
    for (std::size_t pos = 0; pos < halfWidth.size();) {
        const std::size_t length = text::charLength(halfWidth, pos);
        const std::string_view character = std::string_view(halfWidth).substr(pos, length);
        const auto mark = std::find_if(kPunctuationToAscii.begin(), kPunctuationToAscii.end(),
                                       [&](const auto& entry) { return entry.first == character; });
        if (mark != kPunctuationToAscii.end()) {
            result.push_back(mark->second);
        } else {
            result.append(character);
        }
        pos += length;
    }
    return result;
}

std::string convertToFullWidth(std::string_view line) {
    return text::fullWidthForms(line);
}

}  // namespace lumetta::engine
