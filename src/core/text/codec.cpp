#include "core/text/codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/parallel/lineranges.h"
#include "core/parallel/taskrunner.h"
#include "core/text/textprimitives.h"
#include "core/text/twobytetable.h"
#include "core/text/utf8check.h"

namespace lumetta::text {

namespace {

constexpr std::size_t kEncodingCount = 4;

std::size_t indexOf(Encoding encoding) {
    return static_cast<std::size_t>(encoding);
}

const char* iconvName(Encoding encoding) {
    switch (encoding) {
        case Encoding::Gb18030:
            return "GB18030";
        case Encoding::Utf8:
            return "UTF-8";
        case Encoding::Utf16LE:
            return "UTF-16LE";
        case Encoding::Utf16BE:
            return "UTF-16BE";
    }
    return "UTF-8";
}

// U+FFFD in each encoding, written where a character cannot be represented.
std::string_view replacementCharacter(Encoding encoding) {
    switch (encoding) {
        case Encoding::Gb18030:
            return "\x84\x31\xA4\x37";
        case Encoding::Utf8:
            return "\xEF\xBF\xBD";
        case Encoding::Utf16LE:
            return "\xFD\xFF";
        case Encoding::Utf16BE:
            return "\xFF\xFD";
    }
    return "\xEF\xBF\xBD";
}

bool isUtf16(Encoding encoding) {
    return encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE;
}

}  // namespace

// A large text is checked in pieces side by side: a line feed ends every sequence, valid or not.
bool isValidUtf8(std::string_view bytes, const parallel::Concurrency& concurrency) {
    return parallel::allPiecesHold(
        parallel::splitAfterLineFeeds(bytes, concurrency.threads, concurrency.minRangeBytes),
        concurrency.threads, isWellFormedUtf8);
}

namespace {

// One iconv descriptor, closed when it goes away.
class IconvHandle {
public:
    IconvHandle(Encoding from, Encoding to) : m_handle(iconv_open(iconvName(to), iconvName(from))) {
        if (m_handle == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error(std::string("iconv cannot convert from ") + iconvName(from) +
                                     " to " + iconvName(to));
        }
    }
    ~IconvHandle() { iconv_close(m_handle); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    iconv_t get() const { return m_handle; }

private:
    iconv_t m_handle;
};

// Opening a descriptor costs more than converting a short text, and the clipboard and the
// editor convert often, so each thread keeps the descriptors it has opened.
iconv_t cachedHandle(Encoding from, Encoding to) {
    thread_local std::array<std::unique_ptr<IconvHandle>, kEncodingCount * kEncodingCount> cache;
    auto& slot = cache[indexOf(from) * kEncodingCount + indexOf(to)];
    if (!slot) slot = std::make_unique<IconvHandle>(from, to);
    iconv(slot->get(), nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return slot->get();
}

// How many input bytes a conversion error at the start of `rest` covers, and what to write
// in their place.
struct ErrorRepair {
    std::size_t skip;
    std::string_view replacement;
};

ErrorRepair repairFor(std::string_view rest, Encoding from, Encoding to) {
    if (isUtf16(from)) {
        // A lone surrogate or an odd last byte: a code unit means nothing on its own in
        // another encoding, so it is marked rather than copied.
        return {rest.size() < 2 ? rest.size() : 2, replacementCharacter(to)};
    }
    if (from == Encoding::Utf8) {
        const std::size_t length = utf8SequenceLength(rest);
        // A valid character the target cannot hold is marked as a whole.
        if (length > 0) return {length, replacementCharacter(to)};
    }
    if (to == Encoding::Gb18030) return {1, rest.substr(0, 1)};
    return {1, replacementCharacter(to)};
}

// Output of iconv and the table. Room is reserved ahead and never filled in advance: the pages
// of it that nothing is written to are never touched, and a fresh page costs the system
// clearing it (on 10 MB a fifth of the run went into clearing room that stayed unused). The
// room only ever grows by doubling, so that many short conversions (one per stretch between
// bad bytes) stay linear in all.
class OutputBuffer {
public:
    explicit OutputBuffer(std::size_t expectedSize = 0) { m_bytes.reserve(expectedSize); }

    // Lets `write` put at most `room` bytes behind those held; it returns how many it wrote.
    template <typename Write>
    void write(std::size_t room, Write&& write) {
        const std::size_t held = m_bytes.size();
        if (m_bytes.capacity() - held < room)
            m_bytes.reserve(std::max(m_bytes.capacity() * 2, held + room));
        m_bytes.resize_and_overwrite(
            held + room, [&](char* bytes, std::size_t) { return held + write(bytes + held); });
    }
    void append(std::string_view bytes) { m_bytes.append(bytes); }
    bool empty() const { return m_bytes.empty(); }
    std::string take() { return std::exchange(m_bytes, {}); }
    // The bytes so far in a string of their own size; the room stays for what follows.
    std::string takeCopy() {
        std::string bytes(m_bytes);
        m_bytes.clear();
        return bytes;
    }

private:
    std::string m_bytes;
};

// Converts `input` up to its end or up to its first byte sequence that cannot be converted;
// returns the number of input bytes consumed. iconv takes the whole stretch in one call, with
// room for twice its bytes, more than any of these encodings needs for a character.
std::size_t appendConvertiblePrefix(iconv_t handle, std::string_view input, OutputBuffer& output) {
    constexpr std::size_t kMinimumRoom = 64;
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    bool roomRanOut = true;
    while (inLeft > 0 && roomRanOut) {
        const std::size_t room = 2 * inLeft + kMinimumRoom;
        output.write(room, [&](char* out) {
            const char* start = out;
            std::size_t outLeft = room;
            const std::size_t result = iconv(handle, &in, &inLeft, &out, &outLeft);
            roomRanOut = result == static_cast<std::size_t>(-1) && errno == E2BIG;
            // EILSEQ or EINVAL: `in` points at the bad sequence. Forget any partly read
            // character before the caller goes on behind it.
            if (result == static_cast<std::size_t>(-1) && !roomRanOut)
                iconv(handle, nullptr, nullptr, nullptr, nullptr);
            return static_cast<std::size_t>(out - start);
        });
    }
    return input.size() - inLeft;
}

// Whether the table of two-byte codes converts from `from` to `to`.
bool tableConverts(Encoding from, Encoding to) {
    return (from == Encoding::Gb18030 && to == Encoding::Utf8) ||
           (from == Encoding::Utf8 && to == Encoding::Gb18030);
}

// The first byte at or after `pos` that starts a character whatever stands before it: one below
// 0x30 in GB18030, where no byte of a longer code is that low; ASCII in UTF-8. A stretch the
// table cannot take ends there, so that iconv converts it alone as it would within the whole
// text: an unfinished sequence at its end is a bad sequence either way.
std::size_t nextSureCharStart(std::string_view text, std::size_t pos, Encoding encoding) {
    const unsigned below = encoding == Encoding::Gb18030 ? 0x30 : 0x80;
    while (pos < text.size() && static_cast<unsigned char>(text[pos]) >= below) ++pos;
    return pos;
}

// The room a conversion of `inputSize` bytes is given at first, which is also all that the
// table needs: a Chinese text shrinks from UTF-8 to GB18030 (no character the table takes
// grows) and grows by half at most the other way. Beyond the table the buffer grows as needed.
std::size_t expectedSize(std::size_t inputSize, Encoding from, Encoding to) {
    if (from == Encoding::Utf8 && to == Encoding::Gb18030) return inputSize + 16;
    return inputSize + inputSize / 2 + 16;
}

// As appendConvertiblePrefix, but ASCII and the two-byte codes, nearly all of a Chinese text,
// go through the table; iconv only sees the stretches of other characters and bad bytes.
std::size_t appendConvertible(iconv_t handle, std::string_view input, Encoding from, Encoding to,
                              OutputBuffer& output) {
    if (!tableConverts(from, to)) return appendConvertiblePrefix(handle, input, output);
    std::size_t done = 0;
    while (done < input.size()) {
        const std::string_view rest = input.substr(done);
        output.write(expectedSize(rest.size(), from, to), [&](char* out) {
            const char* start = out;
            done += from == Encoding::Gb18030 ? writeTwoByteTextAsUtf8(rest, out)
                                              : writeUtf8AsTwoByteText(rest, out);
            return static_cast<std::size_t>(out - start);
        });
        if (done == input.size()) break;
        const std::string_view stretch =
            input.substr(done, nextSureCharStart(input, done + 1, from) - done);
        const std::size_t converted = appendConvertiblePrefix(handle, stretch, output);
        done += converted;
        if (converted < stretch.size()) break;  // a bad sequence
    }
    return done;
}

// `output` starts with room for `roomFor` bytes.
std::string convertPiece(std::string_view input, Encoding from, Encoding to, std::size_t roomFor) {
    iconv_t handle = cachedHandle(from, to);
    OutputBuffer output(roomFor);
    while (!input.empty()) {
        input.remove_prefix(appendConvertible(handle, input, from, to, output));
        if (input.empty()) break;
        const ErrorRepair repair = repairFor(input, from, to);
        output.append(repair.replacement);
        input.remove_prefix(repair.skip);
    }
    return output.take();
}

// A large text is converted in pieces side by side, each ending after a line feed: in GB18030
// and UTF-8 a line feed is never part of another character and ends every bad sequence, so
// each piece converts as it does within the whole text.
std::string convert(std::string_view input, Encoding from, Encoding to,
                    const parallel::Concurrency& concurrency) {
    const std::size_t roomForAll = expectedSize(input.size(), from, to);
    if (!tableConverts(from, to)) return convertPiece(input, from, to, roomForAll);
    const std::vector<std::string_view> pieces =
        parallel::splitAfterLineFeeds(input, concurrency.threads, concurrency.minRangeBytes);
    if (pieces.size() == 1) return convertPiece(input, from, to, roomForAll);
    // The first piece's buffer takes the others in the end: it is given room for them all.
    std::vector<std::string> converted(pieces.size());
    parallel::runTasks(pieces.size(), concurrency.threads, [&](std::size_t k) {
        converted[k] = convertPiece(pieces[k], from, to,
                                    k == 0 ? roomForAll : expectedSize(pieces[k].size(), from, to));
    });
    return parallel::joinInOrder(converted, {}, concurrency);
}

// True when `text` (in `encoding`) holds the code unit sequence of `ascii` somewhere.
bool containsAscii(std::string_view text, Encoding encoding, std::string_view ascii) {
    if (!isUtf16(encoding)) return text.find(ascii) != std::string_view::npos;
    const std::size_t lowByte = encoding == Encoding::Utf16LE ? 0 : 1;
    const std::size_t patternBytes = ascii.size() * 2;
    for (std::size_t pos = 0; pos + patternBytes <= text.size(); pos += 2) {
        bool matches = true;
        for (std::size_t i = 0; i < ascii.size() && matches; ++i) {
            matches =
                text[pos + 2 * i + lowByte] == ascii[i] && text[pos + 2 * i + 1 - lowByte] == '\0';
        }
        if (matches) return true;
    }
    return false;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string asciiLowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = asciiLower(c);
    return lowered;
}

// The charset a web page declares in a <meta> tag near its start, lower-cased; empty when
// there is none.
std::string declaredCharset(std::string_view page) {
    constexpr std::size_t kHeadLength = 4096;
    const std::string head = asciiLowered(page.substr(0, kHeadLength));
    std::size_t meta = head.find("<meta");
    while (meta != std::string::npos) {
        const std::size_t tagEnd = head.find('>', meta);
        const std::string_view tag = std::string_view(head).substr(
            meta, tagEnd == std::string::npos ? std::string::npos : tagEnd - meta);
        const std::size_t key = tag.find("charset");
        if (key != std::string_view::npos) {
            std::size_t pos = key + std::strlen("charset");
            while (pos < tag.size() &&
                   (tag[pos] == ' ' || tag[pos] == '=' || tag[pos] == '"' || tag[pos] == '\'')) {
                ++pos;
            }
            std::size_t end = pos;
            while (end < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[end])) ||
                                        tag[end] == '-' || tag[end] == '_')) {
                ++end;
            }
            if (end > pos) return std::string(tag.substr(pos, end - pos));
        }
        meta = head.find("<meta", meta + 1);
    }
    return {};
}

bool hasLineEndsCrLf(std::string_view text, Encoding encoding) {
    return containsAscii(text, encoding, "\r\n") || !containsAscii(text, encoding, "\n");
}

}  // namespace

std::string_view byteOrderMark(Encoding encoding) {
    switch (encoding) {
        case Encoding::Utf8:
            return "\xEF\xBB\xBF";
        case Encoding::Utf16LE:
            return "\xFF\xFE";
        case Encoding::Utf16BE:
            return "\xFE\xFF";
        case Encoding::Gb18030:
            break;
    }
    return {};
}

std::optional<Encoding> encodingForCharset(std::string_view charset) {
    if (charset == "utf-8" || charset == "utf8") return Encoding::Utf8;
    for (const std::string_view gbName :
         {"gbk", "gb2312", "gb18030", "x-gbk", "cp936", "windows-936", "euc-cn", "csgb2312"})
        if (charset == gbName) return Encoding::Gb18030;
    return std::nullopt;
}

std::string_view encodingName(Encoding encoding) {
    switch (encoding) {
        case Encoding::Gb18030:
            return "gb18030";
        case Encoding::Utf8:
            return "utf-8";
        case Encoding::Utf16LE:
            return "utf-16le";
        case Encoding::Utf16BE:
            return "utf-16be";
    }
    return "gb18030";
}

std::string utf8ToGb18030(std::string_view utf8, const parallel::Concurrency& concurrency) {
    return convert(utf8, Encoding::Utf8, Encoding::Gb18030, concurrency);
}

std::string gb18030ToUtf8(std::string_view gb18030, const parallel::Concurrency& concurrency) {
    return convert(gb18030, Encoding::Gb18030, Encoding::Utf8, concurrency);
}

std::vector<Utf8Piece> gb18030ToUtf8Pieces(std::string_view gb18030) {
    iconv_t handle = cachedHandle(Encoding::Gb18030, Encoding::Utf8);
    std::vector<Utf8Piece> pieces;
    // One buffer for every piece: its room, as large as the rest of the text, is set aside
    // once, and each piece keeps only its own bytes (a room per piece held gigabytes for a
    // text of 10 MB with a stray byte every few kilobytes).
    OutputBuffer utf8;
    while (!gb18030.empty()) {
        const std::size_t validLength =
            appendConvertible(handle, gb18030, Encoding::Gb18030, Encoding::Utf8, utf8);
        gb18030.remove_prefix(validLength);
        if (gb18030.empty()) break;
        // iconv stops at the first byte of a bad sequence; the bytes after it may yet form
        // characters, so one byte at a time is stray.
        if (validLength == 0 && !pieces.empty()) {
            std::string_view& stray = pieces.back().strayBytes;
            stray = std::string_view(stray.data(), stray.size() + 1);
        } else {
            pieces.push_back({utf8.takeCopy(), gb18030.substr(0, 1)});
        }
        gb18030.remove_prefix(1);
    }
    if (!utf8.empty()) pieces.push_back({utf8.take(), {}});
    return pieces;
}

TextFormat detectFormat(std::string_view raw, bool webPage,
                        const parallel::Concurrency& concurrency) {
    TextFormat format;
    for (const Encoding candidate : {Encoding::Utf8, Encoding::Utf16LE, Encoding::Utf16BE}) {
        if (raw.starts_with(byteOrderMark(candidate))) {
            format.encoding = candidate;
            format.byteOrderMark = true;
            break;
        }
    }
    if (!format.byteOrderMark) {
        if (isValidUtf8(raw, concurrency)) {
            format.encoding = Encoding::Utf8;
        } else if (webPage) {
            // A charset that names neither family leaves the text to the GBK default.
            format.encoding = encodingForCharset(declaredCharset(raw)).value_or(Encoding::Gb18030);
        }
    }
    format.crLf = hasLineEndsCrLf(raw, format.encoding);
    return format;
}

namespace {

// GB18030 has no byte-order mark: with CR LF line ends, a file's bytes are the engine's text
// as they stand, both ways.
bool bytesAreEngineText(const TextFormat& format) {
    return format.encoding == Encoding::Gb18030 && format.crLf;
}

}  // namespace

std::optional<std::string_view> decodedInPlace(std::string_view raw, const TextFormat& format) {
    if (!bytesAreEngineText(format)) return std::nullopt;
    return raw;
}

std::string decodeOwnedText(std::string raw, const TextFormat& format,
                            const parallel::Concurrency& concurrency) {
    if (bytesAreEngineText(format)) return raw;
    return decodeText(raw, format, concurrency);
}

std::string decodeText(std::string_view raw, const TextFormat& format,
                       const parallel::Concurrency& concurrency) {
    if (const std::optional<std::string_view> same = decodedInPlace(raw, format))
        return std::string(*same);
    const std::string_view mark = byteOrderMark(format.encoding);
    if (format.byteOrderMark && raw.starts_with(mark)) raw.remove_prefix(mark.size());
    if (format.encoding == Encoding::Gb18030) return replaceAll(raw, "\n", kCrLf);
    std::string converted = convert(raw, format.encoding, Encoding::Gb18030, concurrency);
    if (format.crLf) return converted;
    return replaceAll(converted, "\n", kCrLf);
}

std::string withLoneLineFeeds(std::string_view text) {
    return replaceAll(text, kCrLf, "\n");
}

std::string encodeOwnedText(std::string engineText, const TextFormat& format,
                            const parallel::Concurrency& concurrency) {
    if (bytesAreEngineText(format)) return engineText;
    return encodeText(engineText, format, concurrency);
}

std::string encodeText(std::string_view engineText, const TextFormat& format,
                       const parallel::Concurrency& concurrency) {
    std::string lineEnds;
    if (!format.crLf) {
        lineEnds = withLoneLineFeeds(engineText);
        engineText = lineEnds;
    }
    std::string bytes = format.encoding == Encoding::Gb18030
                            ? std::string(engineText)
                            : convert(engineText, Encoding::Gb18030, format.encoding, concurrency);
    if (!format.byteOrderMark) return bytes;
    return std::string(byteOrderMark(format.encoding)) + bytes;
}

}  // namespace lumetta::text
