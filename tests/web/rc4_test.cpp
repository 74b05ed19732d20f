/*
 * Tests for rc4(input, key): fixed vectors for three keys, then the round trip that a stream
 * cipher gives, where a second pass with the same key restores the input and the output is always
 * as long as the input. The round trip is checked over every byte value, a long run of NUL bytes,
 * and CR LF text, under short, long and binary keys; empty input and an empty key are tested as
 * edge cases.
 */
#include "core/web/rc4.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::web {
namespace {

TEST(Rc4, MatchesTheKnownVectors) {
    struct Case {
        std::string key, plain, cipher;
    } cases[] = {
        {"Key", "Plaintext", "\xBB\xF3\x16\xE8\xD9\x40\xAF\x0A\xD3"},
        {"Wiki", "pedia", "\x10\x21\xBF\x04\x20"},
        {"Secret", "Attack at dawn", "\x45\xA0\x1F\x64\x5F\xC3\x5B\x38\x35\x52\x54\x4B\x9B\xF5"},
    };
    for (const Case& c : cases) EXPECT_EQ(rc4(c.plain, c.key), c.cipher) << c.key;
}

TEST(Rc4, TwoPassesWithTheSameKeyGiveTheInputBack) {
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) everyByte += static_cast<char>(byte);
    const std::string inputs[] = {everyByte, std::string(1000, '\0'), "\xD6\xD0\xCE\xC4\r\n"};
    // The 300-byte key is longer than the 256-byte state, and the last key holds a NUL byte, so
    // keys must be read by length, not up to the first NUL.
    const std::string keys[] = {"zvr", "Doradevozi2009#Lm", std::string(300, 'k'),
                                std::string("\0\xFF", 2)};
    for (const std::string& key : keys) {
        for (const std::string& input : inputs) {
            const std::string once = rc4(input, key);
            EXPECT_EQ(once.size(), input.size());
            EXPECT_NE(once, input);
            EXPECT_EQ(rc4(once, key), input);
        }
    }
}

TEST(Rc4, EmptyInputGivesEmptyOutput) {
    EXPECT_EQ(rc4("", "Key"), "");
    EXPECT_EQ(rc4("", ""), "");
}

TEST(Rc4, EmptyKeyKeepsTheInitialStateOrder) {
    // With S = 0..255 unshuffled the first key-stream bytes are S[S[1]+S[1]] = 2, then
    // i=2: j=1+2=3, swap S[2],S[3] -> S[2]=3, S[3]=2, S[3+2] = 5.
    EXPECT_EQ(rc4(std::string(2, '\0'), ""), std::string("\x02\x05", 2));
    // Even with an unshuffled state, two passes restore the text.
    EXPECT_EQ(rc4(rc4("Lumetta", ""), ""), "Lumetta");
}

}  // namespace
}  // namespace lumetta::web
