#include "engine/widthconversion.h"

#include <algorithm>

#include "text/widthforms.h"

namespace lumetta::engine {

namespace {

// The full-width forms and the Chinese punctuation that has a usual ASCII stand-in. Both turn
// whole characters into ASCII, which neither can match again, so one pass gives the same
// result as the full-width forms first and the punctuation after.
text::AsciiForTwoByte makeHalfWidthMap() {
    text::AsciiForTwoByte map = text::halfWidthMap();
    map.set('\xA1', '\xA3', '.');   // 。
    map.set('\xA1', '\xAA', '-');   // —
    map.set('\xA1', '\xB0', '"');   // “
    map.set('\xA1', '\xB1', '"');   // ”
    map.set('\xA1', '\xAF', '\'');  // ’
    map.set('\xA1', '\xAE', '\'');  // ‘
    return map;
}

}  // namespace

std::string convertToHalfWidth(std::string line) {
    static const text::AsciiForTwoByte map = makeHalfWidthMap();
    text::narrowTwoByteCharacters(line, map);
    return line;
}

std::string convertToFullWidth(std::string line) {
    // Most Chinese lines hold no ASCII at all: those are passed on as they are.
    const bool holdsAscii =
        std::ranges::any_of(line, [](char byte) { return byte >= ' ' && byte <= '~'; });
    return holdsAscii ? text::fullWidthForms(line) : line;
}

}  // namespace lumetta::engine
