/*
 * Checks that engineByteLength, given UTF-16 text, gives the same byte count as converting that
 * text to UTF-8, with each LF turned into CR LF, and then to GB18030. convertedLength builds this
 * reference by hand: it joins surrogate pairs into code points, encodes UTF-8 and takes the size
 * of text::utf8ToGb18030's result.
 */
#include "core/document/textlength.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/codec.h"

namespace lumetta::document {
namespace {

// The count must equal the length of the real conversion, LF turned into CR LF.
std::size_t convertedLength(const std::u16string& text) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            // For example, U+D840 followed by U+DC00 gives 0x10000 + (0x40 << 10) + 0 = 0x20000,
            // which takes the four-byte branch below.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        // Only LF grows. A CR already present stays one byte, so "\r\n" becomes CR, CR, LF.
        if (c == U'\n') {
            utf8 += "\r\n";
        } else if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return text::utf8ToGb18030(utf8).size();
}

TEST(EngineByteLength, CountsAsTheConversionWould) {
    const std::u16string cases[] = {
        u"",
        u"abc",
        u"a\nb",
        u"你好，世界",
        u"€",
        u"ÿ",
        u"한국어",
        u"𠀀 emoji 😀",
        u"\u00B7\u2014\u2026",
        u"\r\n",
        u"\uE000\uFFFD",
    };
    for (const std::u16string& text : cases)
        EXPECT_EQ(engineByteLength(text), convertedLength(text)) << text.size();
    EXPECT_EQ(engineByteLength(u"\xD800"), 4u);  // a lone surrogate becomes U+FFFD
}

}  // namespace
}  // namespace lumetta::document
