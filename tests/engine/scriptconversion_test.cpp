#include "core/engine/scriptconversion.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/batch/htmltotext.h"
#include "core/text/codec.h"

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

// Words whose traditional forms differ between the standard, Taiwan, Taiwan with its usual
// words, and Hong Kong.
struct VariantCase {
    const char* word;
    std::string simplified, standard, taiwan, taiwanPhrases, hongKong;
};

const VariantCase kVariantCases[] = {
    {"软件", "\xC8\xED\xBC\xFE", "\xDC\x9B\xBC\xFE", "\xDC\x9B\xBC\xFE", "\xDC\x9B\xF3\x77",
     "\xDC\x9B\xBC\xFE"},  // 軟件 軟件 軟體 軟件
    {"鼠标", "\xCA\xF3\xB1\xEA", "\xCA\xF3\x98\xCB", "\xCA\xF3\x98\xCB", "\xBB\xAC\xCA\xF3",
     "\xCA\xF3\x98\xCB"},  // 鼠標 鼠標 滑鼠 鼠標
    {"着", "\xD7\xC5", "\xD7\xC5", "\xD6\xF8", "\xD6\xF8", "\xD7\xC5"},  // 着 著 著 着
    {"里", "\xC0\xEF", "\xD1\x59", "\xD1\x65", "\xD1\x65", "\xD1\x59"},  // 裏 裡 裡 裏
    {"为", "\xCE\xAA", "\xA0\x91", "\x9E\xE9", "\x9E\xE9", "\x9E\xE9"},  // 爲 為 為 為
    {"说", "\xCB\xB5", "\xD5\x66", "\xD5\x66", "\xD5\x66", "\xD5\x68"},  // 說 說 說 説
    {"台", "\xCC\xA8", "\xC5\x5F", "\xC5\x5F", "\xC5\x5F", "\xCC\xA8"},  // 臺 臺 臺 台
};

TEST(ScriptConversion, EachRegionalVariantHasItsOwnForms) {
    for (const VariantCase& c : kVariantCases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(convertToTraditional(c.simplified), c.standard);
        EXPECT_EQ(convertToTraditional(c.simplified, TraditionalVariant::Standard), c.standard);
        EXPECT_EQ(convertToTraditional(c.simplified, TraditionalVariant::Taiwan), c.taiwan);
        EXPECT_EQ(convertToTraditional(c.simplified, TraditionalVariant::TaiwanPhrases),
                  c.taiwanPhrases);
        EXPECT_EQ(convertToTraditional(c.simplified, TraditionalVariant::HongKong), c.hongKong);
    }
}

TEST(ScriptConversion, RegionalVariantsKeepLineBreaksAndStrayBytes) {
    // 软件\r\n FF 台 and a lone lead byte at the end
    const std::string text = "\xC8\xED\xBC\xFE\r\n\xFF\xCC\xA8\xBA";
    EXPECT_EQ(convertToTraditional(text, TraditionalVariant::TaiwanPhrases),
              "\xDC\x9B\xF3\x77\r\n\xFF\xC5\x5F\xBA");
    EXPECT_EQ(convertToTraditional(text, TraditionalVariant::HongKong),
              "\xDC\x9B\xBC\xFE\r\n\xFF\xCC\xA8\xBA");
}

TEST(ScriptConversion, EveryVariantIsAvailable) {
    for (const TraditionalVariant variant :
         {TraditionalVariant::Standard, TraditionalVariant::Taiwan,
          TraditionalVariant::TaiwanPhrases, TraditionalVariant::HongKong})
        EXPECT_TRUE(traditionalConversionAvailable(variant)) << static_cast<int>(variant);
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

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// What the opencc command makes of `text` (GB18030) with `config`, as GB18030.
std::string convertedByTheOpenccCommand(const std::string& text, const std::string& config) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("lumetta-opencc-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path input = folder / "in.txt";
    const std::filesystem::path output = folder / "out.txt";
    std::ofstream(input, std::ios::binary) << text::gb18030ToUtf8(text);
    const std::string command =
        "opencc -c " + config + " -i '" + input.string() + "' -o '" + output.string() + "'";
    const int status = std::system(command.c_str());
    const std::string converted = readWhole(output);
    std::filesystem::remove_all(folder);
    if (status != 0) ADD_FAILURE() << command;
    return text::utf8ToGb18030(converted);
}

// Large real texts, with Latin words, commands and punctuation between the Chinese, converted
// in pieces side by side and without the runs of characters in no dictionary key, are what
// the opencc command makes of them, in every configuration.
TEST(ScriptConversion, LargeTextsEqualTheOpenccCommandInEveryConfiguration) {
    const std::filesystem::path pages = "/usr/share/debian-reference";
    if (!std::filesystem::is_directory(pages) || std::system("command -v opencc >/dev/null") != 0)
        GTEST_SKIP() << "needs debian-reference-zh-cn and the opencc command";
    std::string pagesText;  // GB18030
    for (const auto& entry : std::filesystem::directory_iterator(pages))
        if (entry.path().string().ends_with(".zh-cn.html"))
            pagesText += batch::htmlToText(text::utf8ToGb18030(readWhole(entry.path())));
    ASSERT_FALSE(pagesText.empty());
    // Several pieces of a megabyte, so that more than one thread has work.
    std::string text;
    while (text.size() < (std::size_t{3} << 20)) text += pagesText + "\r\n";
    const std::string traditional = convertedByTheOpenccCommand(text, "s2t");

    for (const unsigned threads : {1u, 3u})
        EXPECT_TRUE(convertToTraditional(text, TraditionalVariant::Standard, threads) ==
                    traditional)
            << threads << " threads";
    // The other configurations on a text of one piece a thread.
    const std::string part = text.substr(0, text.find("\r\n", std::size_t{1} << 20));
    struct Case {
        TraditionalVariant variant;
        const char* config;
    } cases[] = {
        {TraditionalVariant::Taiwan, "s2tw"},
        {TraditionalVariant::TaiwanPhrases, "s2twp"},
        {TraditionalVariant::HongKong, "s2hk"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(convertToTraditional(part, c.variant, 2) ==
                    convertedByTheOpenccCommand(part, c.config))
            << c.config;
    const std::string partTraditional = convertToTraditional(part);
    EXPECT_TRUE(convertToSimplified(partTraditional, 2) ==
                convertedByTheOpenccCommand(partTraditional, "t2s"));
}

}  // namespace
}  // namespace lumetta::engine
