#include "core/document/suggestfilename.h"

#include <gtest/gtest.h>

#include "core/text/codec.h"

namespace lumetta::document {
namespace {

std::string gb(std::string_view utf8) {
    return text::utf8ToGb18030(utf8);
}

TEST(suggestFileName, TakesTheFirstLineUpToASeparator) {
    struct Case {
        std::string text;  // UTF-8
        std::string expected;
    } cases[] = {
        {"\r\n\r\n《老街书店》记事，其一\r\n正文", "《老街书店》"},
        {"第一　行没有分隔符\r\n第二行", "第一　行没有分隔符"},
        {"《书名，未完》\r\n", ""},
        {"  　标题。正文", "标题"},
        {"Hello, world", "Hello"},
        {"标题！感叹", "标题"},
        {"标题@邮件", "标题"},
        {"标题＠全角", "标题"},
        {"标题“引号”", "标题“引号”"},
        {"", ""},
        {"\r\n\r\n", ""},
        {"《没有结束", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(suggestFileName(gb(c.text)), gb(c.expected)) << c.text;
}

TEST(suggestFileName, CutsNeverSplitACharacter) {
    // 149 ASCII bytes, then a two-byte character across the 150-byte cut.
    const std::string text = std::string(149, 'a') + gb("中") + "rest";
    EXPECT_EQ(suggestFileName(text), std::string(149, 'a'));
    // 499 bytes of blanks and text before the 500-byte cut, a character across it.
    const std::string longLine = std::string(300, ' ') + std::string(199, 'b') + gb("字");
    EXPECT_EQ(suggestFileName(longLine), std::string(150, 'b'));
}

}  // namespace
}  // namespace lumetta::document
