#include "engine/widthconversion.h"

#include "text/widthforms.h"

namespace lumetta::engine {

namespace {

// The full-width forms and the Chinese punctuation that has a usual ASCII stand-in. Both turn
// whole characters into ASCII, which neither can match again, so one pass gives the same
// result as the full-width forms first and the punctuation after.
text::AsciiForTwoByte makeHalfWidthMap() {
    text::AsciiForTwoByte map = text::halfWidthMap();
    map[text::twoByteIndex('\xA1', '\xA3')] = '.';   // 。
    map[text::twoByteIndex('\xA1', '\xAA')] = '-';   // —
    map[text::twoByteIndex('\xA1', '\xB0')] = '"';   // “
    map[text::twoByteIndex('\xA1', '\xB1')] = '"';   // ”
    map[text::twoByteIndex('\xA1', '\xAF')] = '\'';  // ’
    map[text::twoByteIndex('\xA1', '\xAE')] = '\'';  // ‘
    return map;
}

}  // namespace

std::string convertToHalfWidth(std::string_view line) {
    static const text::AsciiForTwoByte map = makeHalfWidthMap();
    return text::narrowTwoByteCharacters(line, map);
}

std::string convertToFullWidth(std::string_view line) {
    return text::fullWidthForms(line);
}

}  // namespace lumetta::engine
