#include "core/text/widthforms.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::text {
namespace {

// U+3000 and U+FF01-U+FF5E in GB18030, written out independently of the codec. They do not
// all follow the ASCII order: "＄" is A1 E7 and "～" is A1 AB.
const std::string kAllFullWidth =
    "\xA1\xA1\xA3\xA1\xA3\xA2\xA3\xA3\xA1\xE7\xA3\xA5\xA3\xA6\xA3\xA7\xA3\xA8\xA3\xA9\xA3\xAA"
    "\xA3\xAB\xA3\xAC\xA3\xAD\xA3\xAE\xA3\xAF\xA3\xB0\xA3\xB1\xA3\xB2\xA3\xB3\xA3\xB4\xA3\xB5"
    "\xA3\xB6\xA3\xB7\xA3\xB8\xA3\xB9\xA3\xBA\xA3\xBB\xA3\xBC\xA3\xBD\xA3\xBE\xA3\xBF\xA3\xC0"
    "\xA3\xC1\xA3\xC2\xA3\xC3\xA3\xC4\xA3\xC5\xA3\xC6\xA3\xC7\xA3\xC8\xA3\xC9\xA3\xCA\xA3\xCB"
    "\xA3\xCC\xA3\xCD\xA3\xCE\xA3\xCF\xA3\xD0\xA3\xD1\xA3\xD2\xA3\xD3\xA3\xD4\xA3\xD5\xA3\xD6"
    "\xA3\xD7\xA3\xD8\xA3\xD9\xA3\xDA\xA3\xDB\xA3\xDC\xA3\xDD\xA3\xDE\xA3\xDF\xA3\xE0\xA3\xE1"
    "\xA3\xE2\xA3\xE3\xA3\xE4\xA3\xE5\xA3\xE6\xA3\xE7\xA3\xE8\xA3\xE9\xA3\xEA\xA3\xEB\xA3\xEC"
    "\xA3\xED\xA3\xEE\xA3\xEF\xA3\xF0\xA3\xF1\xA3\xF2\xA3\xF3\xA3\xF4\xA3\xF5\xA3\xF6\xA3\xF7"
    "\xA3\xF8\xA3\xF9\xA3\xFA\xA3\xFB\xA3\xFC\xA3\xFD\xA1\xAB";

std::string allPrintableAscii() {
    std::string ascii;
    for (char c = 0x20; c <= 0x7E; ++c) ascii.push_back(c);
    return ascii;
}

TEST(WidthForms, PairEveryAsciiCharacterWithItsFullWidthForm) {
    EXPECT_EQ(fullWidthForms(allPrintableAscii()), kAllFullWidth);
    EXPECT_EQ(halfWidthForms(kAllFullWidth), allPrintableAscii());
}

TEST(WidthForms, HalfWidthKeepsEverythingOutsideThePairs) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"\xA3\xA4\xA3\xFE", "\xA3\xA4\xA3\xFE"},  // ￥￣ have no ASCII partner
        {"\xBA\xBA\xA3\xC1\xA1\xA3",
         "\xBA\xBA"
         "A\xA1\xA3"},                             // 汉Ａ。
        {"\xB0\xA1\xA1\xB1", "\xB0\xA1\xA1\xB1"},  // 啊北: no A1 A1 across characters
        {"\xB0\xA1\xA1\xA1", "\xB0\xA1 "},         // 啊 and a full-width space
        {"\xFF\xA3\xC1\x80",
         "\xFF"
         "A\x80"},                  // stray bytes around Ａ
        {"\xA3\xC1\xA3", "A\xA3"},  // a lone lead byte at the end
        // What follows a narrowed character moves up whole, four-byte characters too.
        {"\xA3\xC1\x81\x30\x81\x30\xBA\xBA\xA3\xC1",
         "A\x81\x30\x81\x30\xBA\xBA"
         "A"},
    };
    for (const Case& c : cases) EXPECT_EQ(halfWidthForms(c.text), c.expected) << c.text;
}

TEST(WidthForms, FullWidthConvertsOnlyWholeAsciiCharacters) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"\xD5\x66"
         "f",
         "\xD5\x66\xA3\xE6"},  // the trail byte 0x66 is no "f"
        {"\x81\x30\x81\x30"
         "0",
         "\x81\x30\x81\x30\xA3\xB0"},                           // digits inside a character
        {"\xA3\xC1\xBA\xBA", "\xA3\xC1\xBA\xBA"},               // Ａ汉 stay
        {std::string("a\0", 2), std::string("\xA3\xE1\0", 3)},  // NUL and tab are no pair
        {"\t\x80", "\t\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(fullWidthForms(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace lumetta::text
