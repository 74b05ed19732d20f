/*
 * Tests for pageText, which turns an HTML page that is already UTF-8 into plain text. Entities are
 * decoded once, block elements and <hr> give one line break however many meet, each <br> gives its
 * own, and inline elements join text. Source blanks collapse except inside <pre>, table cells are
 * parted by tabs and rows by line breaks, hidden content is dropped, and broken or very large
 * markup still yields its text.
 */
#include "core/web/pagetext.h"

#include <gtest/gtest.h>

#include <string>

namespace lumetta::web {
namespace {

struct Case {
    std::string html, text;
};

// The html is printed with each failure so that the failing case can be told apart in a list.
void expectTexts(std::initializer_list<Case> cases) {
    for (const Case& c : cases) EXPECT_EQ(pageText(c.html), c.text) << "html: " << c.html;
}

TEST(PageText, DecodesEntities) {
    expectTexts({
        {"A &amp; B &lt;C&gt; &quot;D&quot;", "A & B <C> \"D\""},
        {"&#20013;&#x6587;&#X6587;", "中文文"},
        {"&ldquo;引&rdquo; &hellip; &copy;", "“引” … ©"},
        {"&amp;lt;", "&lt;"},              // decoded once
        {"a &nosuch; b", "a &nosuch; b"},  // unknown: as written
        {"a&nbsp;&nbsp;b&nbsp;", "a  b"},  // ordinary spaces, not collapsed
        {"&nbsp;&nbsp;段落", "  段落"},    // an indent of the page stays
    });
}

// Nested or adjacent block boundaries collapse into one break, and breaks at the very start or end
// of the text are dropped.
TEST(PageText, BlocksAreLineBreaksThatCountOnce) {
    expectTexts({
        {"<p>one</p><p>two</p>", "one\ntwo"},
        {"<div>one</div>two<div>three</div>", "one\ntwo\nthree"},
        {"<h1>Title</h1><h2>Sub</h2><h6>Small</h6>text", "Title\nSub\nSmall\ntext"},
        {"<ul><li>one</li><li>two</li></ul><ol><li>three</ol>", "one\ntwo\nthree"},
        {"<div><div><p>deep</p></div></div><div><p>next</p></div>", "deep\nnext"},
        {"<blockquote>q</blockquote><section><article>a</article></section>"
         "<header>h</header><footer>f</footer>",
         "q\na\nh\nf"},
        {"above<hr>below", "above\nbelow"},
        {"<p>a</p>\n\n   \n<p>b</p>", "a\nb"},  // blank source between blocks
        {"\n<p>\n  first\n</p>\n", "first"},    // nothing before or after the text
    });
}

// Two <br> in a row leave an empty line, but a <br> just before a block's end shares that block's
// break, and breaks at the edges are dropped.
TEST(PageText, EachBrIsALineBreak) {
    expectTexts({
        {"a<br>b<br/>c", "a\nb\nc"},
        {"a<br><br>b", "a\n\nb"},
        {"<div>a<br></div><div>b</div>", "a\nb"},  // the block ends the line the <br> ends
        {"<br>a<br>", "a"},
        {"a <br> b", "a\nb"},
    });
}

TEST(PageText, InlineElementsDoNotBreak) {
    expectTexts({
        {"<p>one <b>bold</b> <span>span</span> <a href=\"x\">link</a>.</p>", "one bold span link."},
        {"a<b>b</b>c", "abc"},
        {"中<i>文</i>字", "中文字"},
    });
}

TEST(PageText, CollapsesTheSourcesBlanks) {
    expectTexts({
        {"one\ntwo", "one two"},
        {"one\r\n  two\t\tthree", "one two three"},
        {"  <p>  a   b  </p>  ", "a b"},
        {"a <b> b </b> c", "a b c"},
        {"a　　b", "a　　b"},  // U+3000 is no ASCII blank
    });
}

// An empty cell keeps its tab when text follows ("a\t\tc", "\tb") but a trailing empty cell adds
// none, so the first row gives just "a". Blocks and <br> inside a cell don't break the row.
TEST(PageText, TableCellsAreSeparatedByTabs) {
    expectTexts({
        {"<table><tr><th>名</th><th>数</th></tr><tr><td>甲</td><td>1</td></tr></table>",
         "名\t数\n甲\t1"},
        {"<table>\n <tr>\n  <td> a </td>\n  <td> b </td>\n </tr>\n</table>", "a\tb"},
        {"<table><tr><td>a</td><td></td><td>c</td></tr></table>", "a\t\tc"},
        {"<table><tr><td></td><td>b</td></tr></table>", "\tb"},
        {"<table><tr><td>a</td><td></td></tr><tr><td>b</td></tr></table>", "a\nb"},
        {"<table><tr><td><p>a</p></td><td><p>b</p></td></tr></table>", "a\tb"},
        {"<table><tr><td>a<br></td><td><br>b</td></tr></table>", "a\tb"},
        {"<p>before</p><table><tr><td>a</td></tr></table>after", "before\na\nafter"},
    });
}

// Inside <pre> the blanks stay as written, while "\r\n" and a lone "\r" both become "\n". The
// first line break after the tag and blank lines before the text are removed, and tags are still
// stripped and entities still decoded.
TEST(PageText, PreIsKeptAsItStands) {
    expectTexts({
        {"<pre>  a  b\n\n    c</pre>", "  a  b\n\n    c"},
        {"a<pre>\nb\n</pre>", "a\nb"},  // the break after the tag belongs to it
        {"a<pre>\r\nx\r\ny\rz</pre>", "a\nx\ny\nz"},
        {"text<pre> <b>bold</b>  x</pre>after", "text\n bold  x\nafter"},
        {"<pre>\n\n  indented</pre>", "  indented"},  // blank lines before the text go
        {"<pre>a&nbsp;&lt;b&gt;</pre>", "a <b>"},
    });
}

// Script and style bodies are skipped whole, even when they contain "<", ">" or "</p>", so nothing
// inside them is read as markup.
TEST(PageText, DropsWhatIsNotShown) {
    expectTexts({
        {"<html><head><title>Title</title><style>p { color: red }</style></head>"
         "<body><p>text</p></body></html>",
         "text"},
        {"a<script>if (a<b && c>d) x();</script>b", "ab"},
        {"<script>var s = '</p><p>';</script>ok", "ok"},
        {"a<style>b{}</style>c", "ac"},
        {"a<!-- <p>note</p> -->b", "ab"},
        {"<noscript>Enable scripts</noscript>page", "page"},
        {"<!DOCTYPE html><p>x</p>", "x"},
    });
}

// Implied end tags close <p>, <li> and <td>, stray end tags are ignored, a lone "<" stays text,
// and empty or blank input gives an empty result.
TEST(PageText, MendsMalformedMarkup) {
    expectTexts({
        {"<p>one<p>two", "one\ntwo"},
        {"<ul><li>a<li>b</ul>c", "a\nb\nc"},
        {"<table><td>a<td>b</table>", "a\tb"},
        {"<b>bold <i>both</b> after", "bold both after"},
        {"</p></div>stray end tags", "stray end tags"},
        {"<div>unclosed", "unclosed"},
        {"a < b", "a < b"},
        {"", ""},
        {"  \n ", ""},
    });
}

// The page is UTF-8 already: a charset it declares names the bytes it had on the server.
TEST(PageText, IgnoresTheDeclaredCharset) {
    expectTexts({
        {"<meta charset=gbk><p>中文</p>", "中文"},
        {"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
         "</head><body>中文</body></html>",
         "中文"},
    });
}

// Twelve million characters and 2000 unclosed <div> elements must come back whole, with no text
// cut off at any size or depth.
TEST(PageText, ReadsLargeAndDeepPagesWhole) {
    const std::string longText(12'000'000, 'x');
    EXPECT_EQ(pageText("<p>" + longText + "</p>"), longText);
    std::string deep;
    for (int i = 0; i < 2000; ++i) deep += "<div>";
    EXPECT_EQ(pageText(deep + "deep"), "deep");
}

}  // namespace
}  // namespace lumetta::web
