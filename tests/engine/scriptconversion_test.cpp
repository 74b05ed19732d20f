#include "core/engine/scriptconversion.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::engine {
namespace {

std::string repeated(const std::string& unit, std::size_t minimumBytes) {
    std::string text;
    while (text.size() < minimumBytes) text += unit;
    return text;
}

struct ScriptPair {
    std::string simplified, traditional;
};

const ScriptPair kPairs[] = {
    {"", ""},
    {"\xBA\xBA\xD7\xD6", "\x9D\x68\xD7\xD6"},  // 汉字 / 漢字
    {"\xCD\xB7\xB7\xA2", "\xEE\x5E\xF3\x8C"},  // 头发 / 頭髮
    {"\xD6\xD0\xB9\xFA", "\xD6\xD0\x87\xF8"},  // 中国 / 中國
    {"\xBC\xF2\xCC\xE5", "\xBA\x86\xF3\x77"},  // 简体 / 簡體
    // Line breaks, ASCII and punctuation pass: abc 123\r\n汉，\r\n!?
    {"abc 123\r\n\xBA\xBA\xA3\xAC\r\n!?", "abc 123\r\n\x9D\x68\xA3\xAC\r\n!?"},
};

TEST(ScriptConversion, ConvertsBothWays) {
    for (const ScriptPair& pair : kPairs) {
        EXPECT_EQ(convertToTraditional(pair.simplified), pair.traditional) << pair.simplified;
        EXPECT_EQ(convertToSimplified(pair.traditional), pair.simplified) << pair.traditional;
    }
}

TEST(ScriptConversion, KeepsTheByteLength) {
    // 这是一个简单的测试，我们去公园里面散步。
    const std::string text =
        "\xD5\xE2\xCA\xC7\xD2\xBB\xB8\xF6\xBC\xF2\xB5\xA5\xB5\xC4\xB2\xE2\xCA\xD4\xA3\xAC"
        "\xCE\xD2\xC3\xC7\xC8\xA5\xB9\xAB\xD4\xB0\xC0\xEF\xC3\xE6\xC9\xA2\xB2\xBD\xA1\xA3";
    const std::string traditional = convertToTraditional(text);
    EXPECT_NE(traditional, text);
    EXPECT_EQ(traditional.size(), text.size());
    EXPECT_EQ(convertToSimplified(traditional).size(), text.size());
}

TEST(ScriptConversion, StrayBytesStayInPlace) {
    struct Case {
        std::string text, traditional;
    } cases[] = {
        // 汉 FF 字 80 国 and a lone lead byte at the end
        {"\xBA\xBA\xFF\xD7\xD6\x80\xD6\xD0\xB9\xFA\xBA",
         "\x9D\x68\xFF\xD7\xD6\x80\xD6\xD0\x87\xF8\xBA"},
        {"\xFF\x80", "\xFF\x80"},
        {std::string("\xBA\xBA\0\xB9\xFA", 5), std::string("\x9D\x68\0\x87\xF8", 5)},  // NUL
    };
    for (const Case& c : cases) EXPECT_EQ(convertToTraditional(c.text), c.traditional) << c.text;
}

TEST(ScriptConversion, BigTextsAreConvertedWhole) {
    // More than a megabyte of lines, of one long line with spaces, and of one line without
    // any place to cut.
    const std::size_t size = (std::size_t{1} << 20) + 300000;
    struct Case {
        std::string simplifiedUnit, traditionalUnit;
    } cases[] = {
        {"\xBA\xBA\xD7\xD6\xCD\xB7\xB7\xA2\r\n", "\x9D\x68\xD7\xD6\xEE\x5E\xF3\x8C\r\n"},
        {"\xBA\xBA\xD7\xD6 ", "\x9D\x68\xD7\xD6 "},
        {"\xBA\xBA\xD7\xD6", "\x9D\x68\xD7\xD6"},
    };
    for (const Case& c : cases) {
        const std::string text = repeated(c.simplifiedUnit, size);
        const std::string expected = repeated(c.traditionalUnit, size);
        EXPECT_TRUE(convertToTraditional(text) == expected) << c.simplifiedUnit;
    }
}

}  // namespace
}  // namespace lumetta::engine
