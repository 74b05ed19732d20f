#pragma once
// Conversions between the engine's byte form (GB18030, which is GBK for every GBK character)
// and the encodings of files, terminals and the clipboard, through iconv.
//
// Nothing is ever lost silently to a bad byte: bytes that are no valid character in the
// source encoding pass through unchanged into GB18030 output (they are kept as stray bytes),
// and become U+FFFD in UTF-8 or UTF-16 output. A UTF-16 code unit that is no character (a lone
// surrogate, an odd last byte) becomes U+FFFD in every output, since its bytes mean nothing in
// another encoding.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parallel/concurrency.h"

namespace lumetta::text {

enum class Encoding { Gb18030, Utf8, Utf16LE, Utf16BE };

// Canonical lower-case name: "gb18030", "utf-8", "utf-16le", "utf-16be".
std::string_view encodingName(Encoding encoding);

// The byte-order mark of `encoding`; none for GB18030.
std::string_view byteOrderMark(Encoding encoding);

// The encoding a charset name (lower case, as in "charset=gbk") stands for among the two the
// engine reads: UTF-8, or GB18030 for every name of the GBK family; none for other charsets.
std::optional<Encoding> encodingForCharset(std::string_view charset);

// A text of megabytes is checked and converted in pieces cut after line feeds, on up to
// `concurrency.threads` threads: in GB18030 and UTF-8 a line feed is never part of another
// character and ends every bad sequence, so the result is that of one pass.

// Whether `bytes` are UTF-8 throughout: no stray byte, overlong form, surrogate or code point
// beyond U+10FFFF.
bool isValidUtf8(std::string_view bytes, const parallel::Concurrency& concurrency = {});

// UTF-8 -> GB18030 and GB18030 -> UTF-8.
std::string utf8ToGb18030(std::string_view utf8, const parallel::Concurrency& concurrency = {});
std::string gb18030ToUtf8(std::string_view gb18030, const parallel::Concurrency& concurrency = {});

// GB18030 text cut at the bytes that are no valid character, for conversions that must keep
// those bytes in place: each piece is a run of valid text as UTF-8 followed by the stray
// bytes after it (none for the last piece). The views point into the argument.
struct Utf8Piece {
    std::string utf8;
    std::string_view strayBytes;
};
std::vector<Utf8Piece> gb18030ToUtf8Pieces(std::string_view gb18030);

// How a file's bytes are turned into engine text and back.
struct TextFormat {
    Encoding encoding = Encoding::Gb18030;
    bool byteOrderMark = false;
    bool crLf = true;  // false: the file used lone LF line ends
};

// Decides a file's encoding: a UTF-8 or UTF-16 byte-order mark; otherwise valid UTF-8 is
// UTF-8; otherwise, for a web page, the charset its <meta> declares; otherwise GB18030.
// Line ends: CR LF when the text holds any CR LF or no LF at all, else LF.
TextFormat detectFormat(std::string_view raw, bool webPage = false,
                        const parallel::Concurrency& concurrency = {});

// File bytes -> engine text (GB18030, CR LF line ends, no byte-order mark).
std::string decodeText(std::string_view raw, const TextFormat& format,
                       const parallel::Concurrency& concurrency = {});
// The same, from bytes the caller hands over: where they are the engine text already (GB18030
// with CR LF line ends), they come back as they are, without a copy.
std::string decodeOwnedText(std::string raw, const TextFormat& format,
                            const parallel::Concurrency& concurrency = {});

// What decodeText gives, as a view into `raw`, where that is `raw`'s own bytes: a caller that
// only reads the text and does not own the bytes spares a copy of it. Otherwise nothing.
std::optional<std::string_view> decodedInPlace(std::string_view raw, const TextFormat& format);

// Engine text -> file bytes in `format` (CR LF turned back into LF when the format says so).
std::string encodeText(std::string_view engineText, const TextFormat& format,
                       const parallel::Concurrency& concurrency = {});
// The same, from text the caller hands over: where it is the file's bytes already, it comes back
// as it is, without a copy.
std::string encodeOwnedText(std::string engineText, const TextFormat& format,
                            const parallel::Concurrency& concurrency = {});

// `text` with every CR LF made a lone LF; other CRs stay.
std::string withLoneLineFeeds(std::string_view text);

}  // namespace lumetta::text
