#include "core/engine/noise.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/gb18030.h"
#include "support/characters.h"

namespace lumetta::engine {
namespace {

TEST(RemoveLeadingNoise, DropsAsciiBeforeTheFirstOtherByte) {
    struct Case {
        std::string line, expected;
    } cases[] = {
        {"", ""},
        {"ab 12 \xBA\xBA"
         "a",
         "\xBA\xBA"
         "a"},                                                     // ab 12 汉a
        {"\xA1\xA1\xA1\xA1\xBA\xBA", "\xA1\xA1\xA1\xA1\xBA\xBA"},  // full-width spaces stay
        {" \xA1\xA1\xBA\xBA", "\xA1\xA1\xBA\xBA"},
        {"abc 123.", ""},                                                // ASCII only
        {std::string("\0a\xBA\xBA", 4), std::string("\0a\xBA\xBA", 4)},  // NUL is no noise
        {"a\x80", "\x80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removeLeadingNoise(c.line), c.expected) << c.line;
        EXPECT_EQ(withoutLeadingNoise(c.line), c.expected) << c.line;
    }
}

TEST(RemoveTrailingNoise, DropsAsciiAndFullWidthSpacesAtTheEnd) {
    struct Case {
        std::string line, expected;
    } cases[] = {
        {"", ""},
        {"\xBA\xBA"
         "abc",
         "\xBA\xBA"},
        {"\xBA\xBA \xA1\xA1 ", "\xBA\xBA"},
        {"\xBA\xBA.", "\xBA\xBA"},
        {"\xBA\xBA\xA1\xA3", "\xBA\xBA\xA1\xA3"},  // 汉。 ends in no noise
        {"abc 123.", ""},
        {"\xA1\xA1\xA1\xA1\xBA\xBA\xA1\xA1", "\xA1\xA1\xA1\xA1\xBA\xBA"},  // 　　汉　
        {"\xD5\x66", "\xD5\x66"},  // its trail byte looks like "f"
        {"\xD5\x66"
         "f",
         "\xD5\x66"},
        {"\x81\x30\x81\x30", "\x81\x30\x81\x30"},  // a four-byte character ending in "0"
        {"\xBA\xBA\xBA", "\xBA\xBA\xBA"},          // a stray lead byte is no noise
        {"\xBA\xBA\xBA ", "\xBA\xBA\xBA"},
        {std::string("\xBA\xBA\0", 3), "\xBA\xBA"},
        {"\xB0\xA1\xA1", "\xB0\xA1\xA1"},  // 啊 and a stray A1, no A1 A1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removeTrailingNoise(c.line), c.expected) << c.line;
        EXPECT_EQ(withoutTrailingNoise(c.line), c.expected) << c.line;
    }
}

TEST(EndsInHalfWidth, AsksForTheLastCharacter) {
    struct Case {
        std::string text;
        bool expected;
    } cases[] = {
        {"", true},
        {"a", true},
        {"\xBA\xBA ", true},
        {"\xBA\xBA\xA1\xA1", true},
        {"\xBA\xBA", false},
        {"\xBA\xBA\xA1\xA3", false},  // 。
        {"\xD5\x66", false},
        {"\x81\x30\x81\x30", false},
        {"\xBA\xBA\xBA", false},  // stray lead byte
        {"\xB0\xA1\xA1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(endsInHalfWidth(c.text), c.expected) << c.text;
}

const std::string kZhong = "\xD6\xD0";  // 中

// Every single byte, and every sign of the symbol rows, at the start of a line: the bytes 0x01
// to 0x7F are noise there, and nothing else is, not even the full-width space.
TEST(NoiseCharacters, LeadingNoiseIsTheBytesFrom01To7F) {
    int removed = 0;
    for (int byte = 0x00; byte <= 0xFF; ++byte) {
        const std::string line = std::string(1, static_cast<char>(byte)) + kZhong;
        const bool isNoise = byte >= 0x01 && byte <= 0x7F;
        const std::string kept = removeLeadingNoise(line);
        EXPECT_EQ(kept, isNoise ? kZhong : line) << byte;
        removed += kept != line ? 1 : 0;
    }
    EXPECT_EQ(removed, 0x7F);
    for (const std::string& character : testsupport::symbolRowCharacters())
        EXPECT_EQ(removeLeadingNoise(character + kZhong), character + kZhong) << character;
}

// At the end of a line the noise is every ASCII character and the full-width space; a stray
// byte and every other two-byte character stay.
TEST(NoiseCharacters, TrailingNoiseIsTheAsciiCharactersAndTheFullWidthSpace) {
    std::vector<std::string> characters = testsupport::symbolRowCharacters();
    for (int byte = 0x00; byte <= 0xFF; ++byte) characters.emplace_back(1, static_cast<char>(byte));
    int removed = 0;
    for (const std::string& character : characters) {
        const auto first = static_cast<unsigned char>(character[0]);
        const bool isNoise = character == "\xA1\xA1" || (character.size() == 1 && first <= 0x7F);
        const std::string line = kZhong + character;
        const std::string kept = removeTrailingNoise(line);
        EXPECT_EQ(kept, isNoise ? kZhong : line) << character;
        EXPECT_EQ(endsInHalfWidth(line), isNoise) << character;
        removed += kept != line ? 1 : 0;
    }
    EXPECT_EQ(removed, 0x80 + 1);  // the 128 ASCII characters, NUL among them, and 　
}

// Random lines over bytes that make every kind of character and stray byte, judged against
// a walk over the characters from the front.
TEST(TrailingNoise, AgreesWithAWalkFromTheFrontOnRandomLines) {
    const std::string pieces[] = {"a",        " ",        "0",        "\x81",
                                  "\xA1",     "\xA1\xA1", "\xD5\x66", "\x81\x30",
                                  "\xB0\xA1", "\x80",     "\xFF",     std::string(1, '\0')};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::string line;
        const int length = static_cast<int>(random() % 12);
        for (int i = 0; i < length; ++i) line += pieces[random() % std::size(pieces)];

        EXPECT_EQ(withoutTrailingNoise(line),
                  line.substr(0, text::endOfLastCharNotMatching(line, isTrailingNoiseChar)))
            << round;
        // The tracker is fed every prefix of the line, as a line being rebuilt grows.
        HalfWidthEndTracker tracker;
        for (std::size_t end = 0; end <= line.size(); ++end) {
            const std::string_view prefix = std::string_view(line).substr(0, end);
            const bool expected =
                prefix.empty() || isTrailingNoiseChar(prefix.substr(text::lastCharStart(prefix)));
            ASSERT_EQ(tracker.endsInHalfWidth(prefix), expected) << round << " at " << end;
            EXPECT_EQ(endsInHalfWidth(prefix), expected) << round << " at " << end;
        }
    }
}

}  // namespace
}  // namespace lumetta::engine
