#include "core/tools/textcommands.h"

#include <gtest/gtest.h>

#include <string>

#include "core/engine/scriptconversion.h"

namespace lumetta::tools {
namespace {

// Double-byte characters whose second byte has the code of an ASCII character the commands
// look for: 媅 8B 5B "[", 媇 8B 5D "]", 漢 9D 68 "h", 嘇 87 41 "A", 說 D5 66 "f".
constexpr char kOpenTrail[] = "\x8B\x5B";
constexpr char kCloseTrail[] = "\x8B\x5D";
constexpr char kSmallTrail[] = "\x9D\x68";
constexpr char kCapitalTrail[] = "\x87\x41";

TEST(ConvertLetterCase, ChangesLettersOnly) {
    struct Case {
        std::string text, small, capital;
    } cases[] = {
        {"", "", ""},
        {"Hello World 123!\r\n", "hello world 123!\r\n", "HELLO WORLD 123!\r\n"},
        {std::string(kSmallTrail) + kCapitalTrail + "\xD5\x66",
         std::string(kSmallTrail) + kCapitalTrail + "\xD5\x66",
         std::string(kSmallTrail) + kCapitalTrail + "\xD5\x66"},
        // Ａａ become ａａ or ＡＡ; the full-width digit １ stays.
        {"\xA3\xC1\xA3\xE1\xA3\xB1", "\xA3\xE1\xA3\xE1\xA3\xB1", "\xA3\xC1\xA3\xC1\xA3\xB1"},
        {"a\xBA\xBA"
         "B",
         "a\xBA\xBA"
         "b",
         "A\xBA\xBA"
         "B"},
        // A letter right after a stray lead byte is its second byte; after 0x80 it is a letter.
        {"\xBA\xBA\xBA"
         "A",
         "\xBA\xBA\xBA"
         "A",
         "\xBA\xBA\xBA"
         "A"},
        {"\x80"
         "A",
         "\x80"
         "a",
         "\x80"
         "A"},
        {"\x81\x30\x81\x30x", "\x81\x30\x81\x30x", "\x81\x30\x81\x30X"},  // a four-byte character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(convertLetterCase(c.text, LetterCase::Small), c.small) << c.text;
        EXPECT_EQ(convertLetterCase(c.text, LetterCase::Capital), c.capital) << c.text;
    }
}

TEST(RemoveBracketedCodes, DropsEachRunFromOpeningToFirstClosingBracket) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"a[b]c", "ac"},
        {"[b]", ""},
        {"[a[b]c]", "c]"},
        {"x]y[z]w", "x]yw"},
        {"[b]Hi[/b] [url=x]y[/url]", "Hi y"},
        {"[1]\xCE\xC4[\xCD\xBC]", "\xCE\xC4"},  // [1]文[图]
        {"a[b\r\nc]d", "ad"},                   // a code may span lines
        {"a[b", "a[b"},                         // no "]": the "[" and the rest stay
        {"a[b]c[d", "ac[d"},
        // Brackets inside double-byte characters neither open nor close a code.
        {std::string("a") + kOpenTrail + "b]c", std::string("a") + kOpenTrail + "b]c"},
        {std::string("a[") + kCloseTrail + "b]c", "ac"},
        {std::string(kOpenTrail) + "x" + kCloseTrail, std::string(kOpenTrail) + "x" + kCloseTrail},
        {"\x80[x]", "\x80"},  // 0x80 is no lead byte
    };
    for (const Case& c : cases) EXPECT_EQ(removeBracketedCodes(c.text), c.expected) << c.text;
}

TEST(RemoveParagraphLeadingSpaces, TrimsEveryLineStart) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"  a\r\n\xA1\xA1"
         "b\r\n \t c",
         "a\r\nb\r\n\t c"},  // the TAB ends the run
        {" \xA1\xA1 a\r\n\xA1\xA1 \xA1\xA1"
         "b",
         "a\r\nb"},
        {"\r\n  \r\n", "\r\n\r\n"},                // lines of spaces become empty, breaks stay
        {"a  \r\nb\xA1\xA1", "a  \r\nb\xA1\xA1"},  // spaces at line ends stay
        {"a\r b\n c", "a\r b\n c"},                // a lone CR or LF is no line break
        {std::string(1000, ' ') + "a\r\n" + std::string(1000, ' ') + "b", "a\r\nb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removeParagraphLeadingSpaces(c.text), c.expected) << c.text;
    }
}

TEST(RemoveBlankLines, CollapsesTheSixBlankLineForms) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"a\r\n \r\n\xA1\xA1\r\nb", "a\r\nb"},
        {"a\r\n   \r\nb", "a\r\n   \r\nb"},  // three spaces are not blank
        {"a\r\n\t\r\nb", "a\r\n\t\r\nb"},
        {"a\r\n \xA1\xA1\r\nb", "a\r\n \xA1\xA1\r\nb"},  // nor mixed spaces
        {"a\r\n\r\n\r\n\r\n\r\n\r\nb", "a\r\nb"},
        {"a\r\n  \r\n    \r\n\xA1\xA1\xA1\xA1\r\nb", "a\r\nb"},
        {"a\r\n \r\n \r\n \r\n \r\nb", "a\r\nb"},
        {"a\r\n\xA1\xA1\r\n \r\n\xA1\xA1\r\nb", "a\r\nb"},
        {"\r\na", "\r\na"},  // a blank first line keeps its break
        {"\r\n\r\na", "\r\na"},
        {"a\r\n\r\n", "a\r\n"},
        {"a\r\r\n\n", "a\r\r\n\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(removeBlankLines(c.text), c.expected) << c.text;
}

TEST(RemoveBlankLines, TakesExactlyTheSixFormsForBlankLines) {
    const std::string blank[] = {"", " ", "  ", "    ", "\xA1\xA1", "\xA1\xA1\xA1\xA1"};
    for (const std::string& line : blank)
        EXPECT_EQ(removeBlankLines("a\r\n" + line + "\r\nb"), "a\r\nb") << "[" << line << "]";
    // Lines of other spaces, or of one more or one fewer than a form has, are text.
    const std::string notBlank[] = {
        "   ",
        "     ",
        "      ",
        "        ",
        "\xA1\xA1\xA1\xA1\xA1\xA1",
        "\t",
        " \xA1\xA1",
        "\xA1\xA1 ",
        "\xA1",
        "\xA1\xA1\xA1",
        "\xA3\xA0",
        "\r",
        "\n",
        std::string(1, '\0'),
    };
    for (const std::string& line : notBlank) {
        const std::string text = "a\r\n" + line + "\r\nb";
        EXPECT_EQ(removeBlankLines(text), text) << "[" << line << "]";
    }
}

TEST(RemoveHalfWidthSpaces, DeletesAsciiSpacesOnly) {
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"", ""},
        {"a b\xA1\xA1"
         "c",
         "ab\xA1\xA1"
         "c"},
        {"  ", ""},
        {" a\tb \r\n c ", "a\tb\r\nc"},
    };
    for (const Case& c : cases) EXPECT_EQ(removeHalfWidthSpaces(c.text), c.expected) << c.text;
}

TEST(TextCommands, LeaveDoubleByteCharactersWithAsciiSecondBytesAlone) {
    const std::string text = std::string(kOpenTrail) + kSmallTrail + kCloseTrail + kCapitalTrail +
                             "\r\n" + kCloseTrail + "\xD5\x66" + kOpenTrail + "\x81\x30\x81\x30";
    EXPECT_EQ(convertLetterCase(text, LetterCase::Small), text);
    EXPECT_EQ(convertLetterCase(text, LetterCase::Capital), text);
    EXPECT_EQ(removeBracketedCodes(text), text);
    EXPECT_EQ(removeParagraphLeadingSpaces(text), text);
    EXPECT_EQ(removeBlankLines(text), text);
    EXPECT_EQ(removeHalfWidthSpaces(text), text);
}

TEST(ConvertScriptNow, ConvertsBothWaysWithTheMatchingNotice) {
    if (!engine::traditionalConversionAvailable(engine::TraditionalVariant::Standard) ||
        !engine::simplifiedConversionAvailable())
        GTEST_SKIP() << "the script converters are missing";
    const std::string simplified = "\xBA\xBA\xD7\xD6 a\r\n";   // 汉字 a
    const std::string traditional = "\x9D\x68\xD7\xD6 a\r\n";  // 漢字 a
    EXPECT_EQ(convertScriptNow(simplified, Script::Traditional), traditional);
    EXPECT_EQ(convertScriptNow(traditional, Script::Simplified), simplified);
    EXPECT_EQ(scriptConvertedNotice(Script::Traditional), "已将文本转换成繁体中文");
    EXPECT_EQ(scriptConvertedNotice(Script::Simplified), "已将文本转换成简体中文");
}

}  // namespace
}  // namespace lumetta::tools
