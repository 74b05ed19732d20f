#pragma once
// The plain text of a web page's source, for the batch run and the editor's "去掉HTML代码".
//
// Engine text in (GB18030 bytes, CR LF), engine text out. Markup is matched without regard
// to ASCII letter case; every other byte is copied unchanged. Every mark the steps look for
// starts with "<", "&", "-", LF or TAB, bytes that lie inside no GB18030 character, so a mark
// is only ever found where a character starts. Each step is one pass over the text.

#include <string>
#include <string_view>

#include "core/text/codec.h"

namespace lumetta::batch {

// In this order: drops every block from "<script" through the first "</script>" after it,
// then every block from "<style" through the first "</style>" after it (an unclosed block
// drops the rest of the text: it is script or style); turns "&nbsp;" into a space and "&gt;"
// into ">"; deletes every LF and TAB (so a source CR LF leaves its CR); turns "<br>",
// "<br />" and "<br/>" into CR LF and "</p>" and "</div>" into two CR LF; strips the tags
// (stripTags); deletes every "-->". No other entity is decoded.
std::string htmlToText(std::string_view html);

// htmlToText of engine text whose line ends are CR LF, such as the editor's: its line ends go
// whole, as a web page's do in the batch run, rather than leaving their CRs behind as stray
// characters that one program shows as a line break and another counts as one byte.
std::string htmlToTextOfLines(std::string_view engineText);

// A file's bytes (`raw`, of `fileFormat`) as engine text. A web page's source becomes the input
// of htmlToText, every line end a lone LF: htmlToText deletes LFs as a browser ignores the
// source's line ends, and the CR of a CR LF, or the one that decoding to the engine's CR LF
// would add, would stay behind in the text as a stray character.
std::string decodeInput(std::string_view raw, const text::TextFormat& fileFormat, bool webPage,
                        const parallel::Concurrency& concurrency);

// The text without its tags: each run from a "<" through the first ">" after it goes. A ">"
// with no "<" before it stays, and so does the rest of the text from a "<" with no ">" after it.
std::string stripTags(std::string_view text);

}  // namespace lumetta::batch
