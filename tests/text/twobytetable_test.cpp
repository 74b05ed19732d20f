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
            char utf8[8];
            char* out = utf8;
            // A few codes stand for characters beyond the BMP (FE51 is U+20087): those are
            // left to the slow way.
            const std::size_t taken = writeTwoByteTextAsUtf8(code, out);
            EXPECT_EQ(taken, expected.size() <= 3 ? 2u : 0u) << std::hex << lead << ' ' << trail;
            if (taken == 2) {
                EXPECT_EQ(std::string(utf8, out), expected) << std::hex << lead << ' ' << trail;
            } else {
                EXPECT_EQ(out, utf8);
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
        if (writeUtf8AsTwoByteText(utf8, out) == 0) {
            EXPECT_EQ(out, gb);
            continue;
        }
        EXPECT_EQ(std::string(gb, out), utf8ToGb18030(utf8))
            << std::hex << static_cast<unsigned>(c);
        ++fast;
    }
    EXPECT_GT(fast, 20000);  // the two-byte area holds about 24,000 characters
}

// Each way stops at the first character the table does not take.
TEST(TwoByteTable, StopsWhereTheSlowWayMustTakeOver) {
    enum Way { ToUtf8, ToGb18030 };
    const struct {
        const char* name;
        Way way;
        std::string input;
        std::size_t taken;
    } cases[] = {
        {"ASCII and two-byte codes", ToUtf8,
         "ab\xD6\xD0"
         "cdefghij\xD6\xD0",
         14},
        {"a four-byte code", ToUtf8, "\xD6\xD0\x81\x30\x86\x38", 2},
        {"a stray lead byte at the end", ToUtf8, "ab\xD6", 2},
        {"a lead byte before ASCII", ToUtf8, "\xD6\x30x", 0},
        {"the byte 0x80", ToUtf8, "\x80", 0},
        {"0xFF", ToUtf8, "a\xFF", 1},
        {"ASCII and hanzi", ToGb18030,
         "a\xE6\xB1\x89"
         "bcdefghi",
         12},
        {"a four-byte character", ToGb18030, "a\xF0\x9F\x98\x80", 1},
        {"an overlong form", ToGb18030, "\xE0\x82\xB7", 0},
        {"an encoded surrogate", ToGb18030, "\xED\xA0\x80", 0},
        {"a character cut short", ToGb18030, "\xE6\xB1", 0},
        {"a stray continuation byte", ToGb18030, "a\x80", 1},
    };
    for (const auto& c : cases) {
        std::string output(c.input.size() * 2 + 3, '\0');
        char* out = output.data();
        const std::size_t taken = c.way == ToUtf8 ? writeTwoByteTextAsUtf8(c.input, out)
                                                  : writeUtf8AsTwoByteText(c.input, out);
        EXPECT_EQ(taken, c.taken) << c.name;
        output.resize(static_cast<std::size_t>(out - output.data()));
        const std::string prefix = c.input.substr(0, c.taken);
        EXPECT_EQ(output, c.way == ToUtf8 ? gb18030ToUtf8(prefix) : utf8ToGb18030(prefix))
            << c.name;
    }
}

}  // namespace
}  // namespace lumetta::text
