#pragma once
// The characters that the table tests walk: the width pairs as the rule states them (the ASCII
// space and every character from "!" to "~", each with its full-width partner U+3000, then
// U+FF01 to U+FF5E in the same order), and the rows of signs around every table entry. The pairs
// are written out as characters, so that the tables of the code are checked against them rather
// than against themselves.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/gbtext.h"

namespace lumetta::testsupport {

struct WidthPair {
    char ascii;
    std::string fullWidth;  // GB18030
};

inline std::vector<WidthPair> widthPairs() {
    constexpr std::string_view ascii =
        " !\"#$%&'()*+,-./0123456789:;<=>?@"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
        "abcdefghijklmnopqrstuvwxyz{|}~";
    constexpr std::string_view fullWidth =
        "　！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠"
        "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿｀"
        "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～";
    constexpr std::size_t kUtf8Length = 3;  // every full-width form lies in U+3000-U+FFFF
    std::vector<WidthPair> pairs;
    for (std::size_t i = 0; i < ascii.size() && i * kUtf8Length < fullWidth.size(); ++i)
        pairs.push_back({ascii[i], gb(fullWidth.substr(i * kUtf8Length, kUtf8Length))});
    return pairs;
}

// The two-byte characters of the symbol rows A1 to A9 (every trail byte A1 to FE): Chinese
// punctuation, the full-width forms and the other signs, among which every table entry of the
// engine lies, with their neighbours.
inline std::vector<std::string> symbolRowCharacters() {
    std::vector<std::string> characters;
    for (int lead = 0xA1; lead <= 0xA9; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail)
            characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    return characters;
}

}  // namespace lumetta::testsupport
