#include "core/text/gb18030.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumetta::text {
namespace {

// Character starts found by walking from the front, the reference for the checker.
std::vector<bool> walkedStarts(std::string_view text) {
    std::vector<bool> starts(text.size() + 1, false);
    for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) starts[pos] = true;
    starts[text.size()] = true;
    return starts;
}

TEST(CharLength, FollowsTheStructureOfGb18030) {
    struct Case {
        std::string text;
        std::size_t expected;
    } cases[] = {
        {"A", 1},
        {"\xB0\xA1", 2},          // 啊
        {"\xD5\x66", 2},          // a trail byte in the ASCII range
        {"\xA3\xA0", 2},          // user-defined codes are characters
        {"\x81\x30\x81\x30", 4},  // four-byte form
        {"\x81\x30\x81", 1},      // cut four-byte form: stray lead byte
        {"\x81", 1},              // lone lead byte at the end
        {"\x80\x41", 1},          // 0x80 is no lead byte
        {"\xFF\xA1", 1},          // 0xFF neither
        {"\xB0\x0D", 1},          // CR never completes a character
        {std::string("\xB0\x00", 2), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(charLength(c.text, 0), c.expected) << c.text;
}

TEST(CharStartChecker, AgreesWithAWalkFromTheFront) {
    const std::string texts[] = {
        "\xB0\xA1\xB1\xB1",  // 啊北: "”" lies across the two
        "ab\xB0\xA1 \xD5\x66\x66.\x81\x30\x81\x30\xA1",
        "\xA1\xA1\xA1\xA1\xA1\xA1\xA1",
        "\x81\x30\x81\x30\x30\x81\x30\x81\x30",
        "\xB0\xA1\xB0\xA1\xB0\xA1\r\n\xB0\xA1\xA1\xB1",
    };
    for (const std::string& text : texts) {
        const std::vector<bool> expected = walkedStarts(text);
        // Every step size exercises a different amount of remembered progress.
        for (std::size_t stride = 1; stride <= 3; ++stride) {
            CharStartChecker checker(text);
            for (std::size_t pos = 0; pos <= text.size(); pos += stride)
                EXPECT_EQ(checker.isCharStart(pos), expected[pos])
                    << "position " << pos << " stride " << stride;
        }
    }
}

TEST(LastCharStart, FindsTheLastWholeCharacter) {
    EXPECT_EQ(lastCharStart("ab"), 1u);
    EXPECT_EQ(lastCharStart("a\xB0\xA1"), 1u);
    EXPECT_EQ(lastCharStart("\xB0\xA1\xA1"), 2u);  // a stray lead byte is its own character
    EXPECT_EQ(lastCharStart("\x81\x30\x81\x30"), 0u);
}

TEST(HoldsOnlyWholeCharacters, FindsAnyStrayByte) {
    const struct {
        std::string text;
        bool whole;
    } cases[] = {
        {"", true},
        {std::string("a\0\x7F\r\n", 5), true},
        {"\xD6\xD0\xA1\xB0", true},           // 中“
        {"\x81\x30\x81\x30x\xFE\xFE", true},  // a four-byte character
        {"\x80", false},
        {"\xFF", false},
        {"\xD6", false},           // a lead byte at the end
        {"\xD6\x7F", false},       // no trail byte
        {"\xD6\xD0\xB0!", false},  // a lead byte before ASCII
        {"\x81\x30\x81", false},   // a four-byte character cut short
        // Longer texts, which go eight bytes at a time where they can.
        {"\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4"
         "abcdefgh",
         true},
        {"abcdefg\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0", true},  // Chinese off the word
        {"abcdefg\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6", false},     // and a lead byte last
        {"\xD6\x80\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0", true},         // a trail byte 0x80
        {"\xD6\xD0\xCE\xC4\xFF\xD0\xCE\xC4\xD6\xD0", false},
        {"\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\xC4\xD6\xD0\xCE\x7F", false},
        {"\xD6\xD0\x81\x30\x81\x30\xCE\xC4\xD6\xD0\xCE\xC4", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holdsOnlyWholeCharacters(c.text), c.whole) << testing::PrintToString(c.text);
}

}  // namespace
}  // namespace lumetta::text
