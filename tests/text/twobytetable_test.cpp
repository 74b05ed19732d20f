#include "core/text/twobytetable.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/codec.h"

namespace lumetta::text {
namespace {

// Every two-byte code converts as iconv converts it, or is left to the slow way.
TEST(TwoByteTable, EveryTwoByteCodeAsIconvHasIt) {
    int checked = 0;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F) continue;
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string expected = gb18030ToUtf8(code);
            std::string utf8;
            // A few codes stand for characters beyond the BMP (FE51 is U+20087): those are
            // left to the slow way.
            EXPECT_EQ(appendTwoByteTextAsUtf8(code, utf8), expected.size() <= 3)
                << std::hex << lead << ' ' << trail;
            if (!utf8.empty()) {
                EXPECT_EQ(utf8, expected) << std::hex << lead << ' ' << trail;
            }
            ++checked;
        }
    EXPECT_EQ(checked, 126 * 190);
}

// Every BMP character goes back as iconv takes it back, or is left to the slow way.
TEST(TwoByteTable, EveryBmpCharacterBackAsIconvHasIt) {
    int fast = 0;
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        char bytes[3];
        std::size_t length = 0;
        if (c < 0x800) {
            bytes[length++] = static_cast<char>(0xC0 | (c >> 6));
        } else {
            bytes[length++] = static_cast<char>(0xE0 | (c >> 12));
            bytes[length++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        bytes[length++] = static_cast<char>(0x80 | (c & 0x3F));
        const std::string_view utf8(bytes, length);
        char gb[2];
        char* out = gb;
        if (!writeUtf8CharAsGb18030(utf8, out)) {
            EXPECT_EQ(out, gb);
            continue;
        }
        EXPECT_EQ(std::string(gb, out), utf8ToGb18030(utf8))
            << std::hex << static_cast<unsigned>(c);
        ++fast;
    }
    EXPECT_GT(fast, 20000);  // the two-byte area holds about 24,000 characters
    char ascii[4];
    char* out = ascii;
    EXPECT_TRUE(writeUtf8CharAsGb18030("A", out));
    EXPECT_EQ(std::string(ascii, out), "A");
    EXPECT_FALSE(writeUtf8CharAsGb18030("\xF0\x9F\x98\x80", out));  // a four-byte code
    EXPECT_EQ(out, ascii + 1);
}

// A text that holds anything but ASCII and two-byte codes is left whole to the slow way.
TEST(TwoByteTable, OtherTextIsLeftToTheSlowWay) {
    const struct {
        const char* name;
        std::string gb18030;
    } cases[] = {
        {"a four-byte code", "\xD6\xD0\x81\x30\x86\x38"},
        {"a stray lead byte at the end", "ab\xD6"},
        {"a lead byte before ASCII", "\xD6\x30x"},
        {"the byte 0x80", "\x80"},
        {"0xFF", "a\xFF"},
    };
    for (const auto& c : cases) {
        std::string utf8 = "kept";
        EXPECT_FALSE(appendTwoByteTextAsUtf8(c.gb18030, utf8)) << c.name;
        EXPECT_EQ(utf8, "kept") << c.name;
    }
}

}  // namespace
}  // namespace lumetta::text
