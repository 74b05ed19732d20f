#include "core/batch/htmltotext.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::batch {
namespace {

struct Case {
    std::string input, expected;
};

void expectConversions(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(htmlToText(c->input), c->expected) << "input: " << c->input;
}

TEST(htmlToText, ConvertsMarkupStepByStep) {
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a<br>b</p>c", "a\r\nb\r\n\r\nc"},
        {"<SCRIPT type=\"text/javascript\" src=\"x.js\">var a = 1;</SCRIPT>text", "text"},
        {"<style>p { color: red }</style><script>f();</script>t", "t"},
        {"<script>a()</script>1<script>b()</script>2", "12"},
        // The script's own "<" and ">" go with it; a "<style" inside a script is script.
        {"<script>if (a<b && c>d) x();</script>ok", "ok"},
        {"<script>var s = '<style>';</script>ok", "ok"},
        {"1 &gt; 0 <b>yes</b>", "1 > 0 yes"},
        {"a&nbsp;b", "a b"},
        {"a&lt;b &amp; &quot;c&quot;", "a&lt;b &amp; &quot;c&quot;"},
        {"&amp;gt;", "&amp;gt;"},
        {"one\ntwo\n", "onetwo"},
        {"one\r\ntwo\r\n", "one\rtwo\r"},
        {"a\tb\t", "ab"},
        {"a<br />b<br/>c</div>d", "a\r\nb\r\nc\r\n\r\nd"},
        // Other markup goes with its tag and leaves no line break.
        {"<h1>Title</h1><ul><li>one<li>two</ul><td>3</td>", "Titleonetwo3"},
        {"<!-- note -->x", "x"},
        // A ">" inside a comment ends the tag early; the comment's end goes in the last step.
        {"<!-- a > b -->x", " b x"},
        {"a-->b", "ab"},
        {"x</script>y</style>z", "xyz"},
        {"a > b", "a > b"},
        // Each step sees what the earlier ones left: an LF inside a tag, an encoded ">".
        {"<b\nr>", "\r\n"},
        {"<br&gt;", "\r\n"},
        {"<p\n>x</p\n>", "x\r\n\r\n"},
        // The LF goes after the entities are decoded, so it does not make one.
        {"&nb\nsp;", "&nbsp;"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

TEST(htmlToTextOfLines, DropsTheSourceLineEndsWhole) {
    // No CR is left behind: only the markup's own breaks remain, each a CR LF.
    EXPECT_EQ(htmlToTextOfLines("<p>one\r\ntwo</p>\r\nthree<br>\r\nfour\r\n"),
              "onetwo\r\n\r\nthree\r\nfour");
    // A CR that is no part of a line end is the text's own and stays.
    EXPECT_EQ(htmlToTextOfLines("a\rb\r\n"), "a\rb");
}

TEST(htmlToText, MatchesMarkupInAnyLetterCase) {
    const Case cases[] = {
        {"A<Br>B<BR />C<bR/>D</P>E</Div>F", "A\r\nB\r\nC\r\nD\r\n\r\nE\r\n\r\nF"},
        {"<ScRiPt>x()</sCrIpT>s<STYLE>p{}</Style>t", "st"},
        {"a&NBSP;b&Gt;c", "a b>c"},
        {"<!-- x --><P CLASS=\"A\">Text</P>", "Text\r\n\r\n"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

TEST(htmlToText, UnclosedMarkupEnds) {
    const Case cases[] = {
        // Script and style without their closing tag take the rest of the text with them.
        {"a<script>var x;", "a"},
        {"a<STYLE>p { }", "a"},
        {"a<script>x</script>b<script>y", "ab"},
        {"a<style>x</style>b<style>y</script>z", "ab"},
        // A "<" with no ">" after it is text, and so is everything after it.
        {"a < b", "a < b"},
        {"a<b>c<d", "ac<d"},
        {"<p>x</p>1 < 2", "x\r\n\r\n1 < 2"},
        // A decoded "&gt;" is an ordinary ">" by the time tags go, and closes an open "<".
        {"1 < 2 &gt; 0", "1  0"},
        {"<", "<"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

// Characters whose second byte has the code of an ASCII letter: 嘢 87 53 "S", 漢 9D 68 "h",
// 漚 9D 72 "r". A byte 0x81-0xFE before a "<" is a stray byte, since "<" is no trail byte;
// a four-byte character holds digits.
TEST(htmlToText, KeepsDoubleByteCharactersWhole) {
    const Case cases[] = {
        {"<p>\x87\x53\x9D\x68\x9D\x72</P>", "\x87\x53\x9D\x68\x9D\x72\r\n\r\n"},
        {"<B>\xBA\xBA\xD7\xD6</B>&nbsp;\xA1\xA1", "\xBA\xBA\xD7\xD6 \xA1\xA1"},
        {"\xB0<br>", "\xB0\r\n"},
        {"\xB0&gt;\xB0&nbsp;", "\xB0>\xB0 "},
        {"\xB0<script>x</script>y", "\xB0y"},
        {"\xB0\n\xB0\t", "\xB0\xB0"},
        {"\xB0<b>\xB0</b>\xB0-->", "\xB0\xB0\xB0"},
        {"\x81\x30\x81\x30<br>\x81\x30\x81\x30", "\x81\x30\x81\x30\r\n\x81\x30\x81\x30"},
    };
    expectConversions(std::begin(cases), std::end(cases));
}

TEST(stripTags, RemovesEachRunFromLessThanToFirstGreaterThan) {
    const Case cases[] = {
        {"", ""},
        {"a<b>c</b>d", "acd"},
        {"a>b<c>d", "a>bd"},
        {"<<a>>", ">"},
        {"a<b", "a<b"},
        {"a<b>c<d", "ac<d"},
        // Only tags: entities, line breaks and comment ends stay.
        {"&gt;<br>x\n-->", "&gt;x\n-->"},
        {"\xB0<i>\x87\x53</i>", "\xB0\x87\x53"},
    };
    for (const Case& c : cases) EXPECT_EQ(stripTags(c.input), c.expected) << "input: " << c.input;
}

// Megabytes of markup convert in one pass per step; a search restarted for every mark would
// not finish within the test's time limit.
TEST(htmlToText, ConvertsLongPages) {
    const std::string unit =
        "<div class=\"x\"><p>\xB6\xCE\xC2\xE4&nbsp;text<br/></p><script>var a=1;</script>"
        "<!-- c --></div>\n";
    const std::string unitText = "\xB6\xCE\xC2\xE4 text\r\n\r\n\r\n\r\n\r\n";
    std::string page, expected;
    for (std::size_t size = 0; size < 5'000'000; size += unit.size()) {
        page += unit;
        expected += unitText;
    }
    EXPECT_EQ(htmlToText(page), expected);

    std::string unclosed;
    for (int i = 0; i < 1'000'000; ++i) unclosed += "x<y";
    EXPECT_EQ(htmlToText(unclosed), unclosed);

    std::string tags;
    for (int i = 0; i < 1'000'000; ++i) tags += "<i>x";
    EXPECT_EQ(stripTags(tags), std::string(1'000'000, 'x'));
}

}  // namespace
}  // namespace lumetta::batch
