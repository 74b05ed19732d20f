#include "core/engine/widthconversion.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <utility>

#include "support/characters.h"
#include "support/gbtext.h"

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

using testsupport::gb;

// convertWidths, the pipeline's form of the two conversions, asked for one of them.
std::string widthsConverted(const std::string& line, bool toHalfWidth) {
    std::string out;
    convertWidths(line, toHalfWidth, !toHalfWidth, out);
    return out;
}

TEST(WidthPairs, EachPairConvertsBothWays) {
    const std::vector<testsupport::WidthPair> pairs = testsupport::widthPairs();
    ASSERT_EQ(pairs.size(), 95u);  // the space and "!" to "~"
    for (const auto& [ascii, fullWidth] : pairs) {
        const std::string half(1, ascii);
        EXPECT_EQ(convertToFullWidth(half), fullWidth) << half;
        EXPECT_EQ(widthsConverted(half, false), fullWidth) << half;
        EXPECT_EQ(convertToHalfWidth(fullWidth), half) << half;
        EXPECT_EQ(widthsConverted(fullWidth, true), half) << half;
    }
}

TEST(WidthPairs, NothingOutsideThePairsAndTheMarksChangesWidth) {
    // Toward full width: the ASCII characters outside the pairs are the control bytes.
    for (int byte = 0x00; byte <= 0x7F; ++byte) {
        if (byte >= 0x20 && byte <= 0x7E) continue;
        const std::string control(1, static_cast<char>(byte));
        EXPECT_EQ(convertToFullWidth(control), control) << byte;
        EXPECT_EQ(widthsConverted(control, false), control) << byte;
    }

    // Toward half width: the full-width partners and, besides them, the punctuation of the
    // table: 。 — “ ” ’ ‘. Every other sign of the symbol rows stays.
    std::map<std::string, std::string> narrowed = {
        {gb("。"), "."}, {gb("—"), "-"}, {gb("“"), "\""},
        {gb("”"), "\""}, {gb("’"), "'"}, {gb("‘"), "'"},
    };
    for (const auto& [ascii, fullWidth] : testsupport::widthPairs())
        narrowed.emplace(fullWidth, std::string(1, ascii));
    ASSERT_EQ(narrowed.size(), 95u + 6u);
    std::size_t changed = 0;
    for (const std::string& character : testsupport::symbolRowCharacters()) {
        const auto entry = narrowed.find(character);
        const std::string expected = entry == narrowed.end() ? character : entry->second;
        const std::string converted = convertToHalfWidth(character);
        EXPECT_EQ(converted, expected) << character;
        EXPECT_EQ(widthsConverted(character, true), expected) << character;
        changed += converted != character ? 1 : 0;
    }
    EXPECT_EQ(changed, narrowed.size());

    // The neighbours of the full-width block that GB18030 writes in four bytes.
    const std::string fourByte = gb("｟｠｡･ﾟ￨￮");
    EXPECT_EQ(convertToHalfWidth(fourByte), fourByte);
    EXPECT_EQ(widthsConverted(fourByte, true), fourByte);
}

// The width walk hands two-byte characters with leads A4-FE and trails A1-FE on without a look:
// neither conversion may change one of them.
TEST(WidthPairs, ChineseCharactersKeepTheirWidth) {
    std::string line;
    for (int lead = 0xA4; lead <= 0xFE; ++lead) {
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            line += static_cast<char>(lead);
            line += static_cast<char>(trail);
        }
    }
    EXPECT_TRUE(convertToHalfWidth(line) == line);
    EXPECT_TRUE(convertToFullWidth(line) == line);
}

// The one-walk conversion against the two conversions one after the other, on random lines
// of full-width forms, ASCII, the marks that narrowing adds, stray bytes and four-byte
// characters, which must not be taken apart or glued to their neighbours.
TEST(ConvertWidths, EqualsTheConversionsInTurnOnRandomLines) {
    const std::string_view pieces[] = {
        "\xA3\xC1",
        "\xA1\xA1",
        "\xA1\xA3",
        "\xA1\xB0",
        "\xA1\xAE",
        "\xA1\xAA",
        "\xA3\xAE",
        "\xA1\xE7",
        "\xA3\xA4",
        "\xB0\xA1",
        "\xD5\x66",
        "\x81\x30\x81\x30",
        "\x81",
        "\x80",
        "\xFF",
        "\xA3",
        "a",
        "7",
        " ",
        "~",
        "\t",
        "\x7F",
        std::string_view("\0", 1),
    };
    std::mt19937 random(11);
    std::string out = "left over from the line before";
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        for (std::size_t length = random() % 16; length > 0; --length)
            line += pieces[random() % std::size(pieces)];
        for (const auto& [toHalf, toFull] : {std::pair{true, false}, {false, true}, {true, true}}) {
            std::string expected = line;
            if (toHalf) expected = convertToHalfWidth(expected);
            if (toFull) expected = convertToFullWidth(expected);
            convertWidths(line, toHalf, toFull, out);
            ASSERT_EQ(out, expected) << testing::PrintToString(line) << " " << toHalf << toFull;
        }
    }
}

}  // namespace
}  // namespace lumetta::engine
