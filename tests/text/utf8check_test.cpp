#include "core/text/utf8check.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lumetta::text {
namespace {

// Each kind of sequence at the start of a text, with what follows it.
TEST(Utf8Check, SequenceLengthAtTheStart) {
    struct Case {
        std::string_view bytes;
        std::size_t length;  // 0: no well-formed sequence
    };
    const Case cases[] = {
        {"a\xE4\xB8\xAD", 1},
        {"\xC2\xB7x", 2},
        {"\xE4\xB8\xAD\xE6\x96\x87", 3},
        {"\xF0\x9F\x98\x80!", 4},
        {"\xF4\x8F\xBF\xBF", 4},  // U+10FFFF
        {"\xEF\xBF\xBD", 3},      // U+FFFD
        {"\xE0\xA0\x80", 3},      // U+0800, the first three-byte form
        {"\xED\x9F\xBF", 3},      // U+D7FF, just below the surrogates
        {"\xC0\xAF", 0},          // overlong
        {"\xC1\xBF", 0},          // overlong
        {"\xE0\x9F\xBF", 0},      // overlong
        {"\xF0\x8F\xBF\xBF", 0},  // overlong
        {"\xED\xA0\x80", 0},      // a surrogate
        {"\xF4\x90\x80\x80", 0},  // beyond U+10FFFF
        {"\xF5\x80\x80\x80", 0},  // no lead byte
        {"\xFF", 0},
        {"\x80", 0},            // a continuation byte alone
        {"\xE4\xB8", 0},        // cut short by the end
        {"\xE4\xB8x", 0},       // cut short by ASCII
        {"\xF0\x9F\x98\n", 0},  // cut short by a line feed
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8SequenceLength(c.bytes), c.length) << testing::PrintToString(c.bytes);
}

// The whole-text check goes in blocks: a sequence that spans two of them is whole, and a bad
// byte or a sequence cut short in the last one is found.
TEST(Utf8Check, WholeTextsAcrossBlocks) {
    const auto followedBy = [](std::string text, std::string_view end) {
        text += end;
        return text;
    };
    for (std::size_t asciiBefore = 250; asciiBefore <= 260; ++asciiBefore) {
        std::string text(asciiBefore, 'a');
        text += "\xE4\xB8\xAD";
        text.append(300, 'b');
        EXPECT_TRUE(isWellFormedUtf8(text)) << asciiBefore;
        EXPECT_FALSE(isWellFormedUtf8(followedBy(text, "\xE4\xB8"))) << asciiBefore;
        EXPECT_FALSE(isWellFormedUtf8(followedBy(text, "\x80"))) << asciiBefore;
        std::string broken = text;
        broken[asciiBefore + 1] = 'z';
        EXPECT_FALSE(isWellFormedUtf8(broken)) << asciiBefore;
    }
    EXPECT_TRUE(isWellFormedUtf8(""));
}

}  // namespace
}  // namespace lumetta::text
