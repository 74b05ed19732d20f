#include "engine/widthconversion.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::engine {
namespace {

TEST(ConvertToHalfWidth, MapsFormsThenPunctuation) {
    struct Case {
        std::string line, expected;
    } cases[] = {
        {"", ""},
        {"\xA1\xA1\xA1\xA1\xBA\xBA", "  \xBA\xBA"},    // 　　汉
        {"\xA3\xC1\xA3\xB1\xA3\xA1", "A1!"},           // Ａ１！
        {"\xA1\xAA\xA1\xAA", "--"},                    // ——
        {"\xA1\xB0\xBA\xBA\xA1\xB1", "\"\xBA\xBA\""},  // “汉”
        {"\xA1\xAE\xBA\xBA\xA1\xAF", "'\xBA\xBA'"},    // ‘汉’
        {"\xBA\xBA\xA1\xA3", "\xBA\xBA."},             // 汉。
        {"\xA1\xAD\xA1\xAD", "\xA1\xAD\xA1\xAD"},      // …… is not in the table
        {"\xA3\xA4", "\xA3\xA4"},                      // ￥ stays
        {"\xB0\xA1\xB1\xB1", "\xB0\xA1\xB1\xB1"},      // 啊北 holds no ”
        {"\xB0\xA1\xA3", "\xB0\xA1\xA3"},              // 啊 and a stray byte hold no 。
        {"\xFF\xA1\xA3\x80", "\xFF.\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(convertToHalfWidth(c.line), c.expected) << c.line;
}

TEST(ConvertToFullWidth, MakesEveryAsciiCharacterTwoBytes) {
    struct Case {
        std::string line, expected;
    } cases[] = {
        {"", ""},
        {"a1 Z", "\xA3\xE1\xA3\xB1\xA1\xA1\xA3\xDA"},
        {"\xBA\xBA$~", "\xBA\xBA\xA1\xE7\xA1\xAB"},                // 汉＄～
        {"\xA1\xB0\xBA\xBA\xA1\xB1", "\xA1\xB0\xBA\xBA\xA1\xB1"},  // “汉” stays
    };
    for (const Case& c : cases) EXPECT_EQ(convertToFullWidth(c.line), c.expected) << c.line;
}

}  // namespace
}  // namespace lumetta::engine
