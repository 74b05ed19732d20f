#include "core/text/bytebuffer.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace lumetta::text
