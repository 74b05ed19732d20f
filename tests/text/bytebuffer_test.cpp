#include "core/text/bytebuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::text {
namespace {

TEST(ByteBuffer, EditsOnOneBasedPositions) {
    ByteBuffer buffer;
    buffer.set("bc");
    buffer.append("d");
    buffer.prepend("a");
    EXPECT_EQ(buffer.bytes(), "abcd");
    EXPECT_EQ(buffer.bytes(2, 2), "bc");
    EXPECT_EQ(buffer.bytes(3), "cd");
    EXPECT_EQ(buffer.length(), 4u);
    EXPECT_EQ(buffer.find("c"), 3);
    EXPECT_EQ(buffer.find("zz"), -1);
    buffer.append("bc");
    EXPECT_EQ(buffer.findLast("bc"), 5);
    buffer.replaceAll("bc", "");
    EXPECT_EQ(buffer.bytes(), "ad");
    buffer.removeBack(5);
    EXPECT_TRUE(buffer.empty());
    buffer.set("xyz");
    buffer.clear();
    EXPECT_EQ(buffer.length(), 0u);
}

// Lines appended past the room the buffer has, so that it grows many times, an empty prefix
// and an empty line among them: the buffer holds exactly what was appended.
TEST(ByteBuffer, AppendsLinesAsItGrows) {
    ByteBuffer buffer;
    std::string expected;
    for (int k = 0; k < 2000; ++k) {
        const std::string prefix = k % 3 == 0 ? "" : "\xA1\xA1";
        const std::string line(static_cast<std::size_t>(k % 7 * 5), 'a');
        buffer.appendLine(prefix, line);
        expected += prefix + line + "\r\n";
    }
    EXPECT_EQ(buffer.view(), expected);
}

}  // namespace
}  // namespace lumetta::text
