// libFuzzer target for the encoding detection and the conversions.
//
// The first byte chooses a file format, the rest is the bytes:
//   bits 0 and 1  the encoding (GB18030, UTF-8, UTF-16LE, UTF-16BE), bit 2 a byte-order mark,
//   bit 3 CR LF line ends, bit 4 the bytes are a web page (for the detection).
//
// Properties besides the sanitizers' findings:
//   - the bytes read as a file: what detectFormat decides and decodeText makes of them, encoded
//     again in that format, gives the very bytes back whenever they are valid in the encoding
//     decided (GB18030 bytes always: they are taken as they are; Unicode unless it holds one of
//     the private-use characters that GB18030 cannot hold here); text decoded from UTF-16 is
//     always valid GB18030, a bad code unit having become U+FFFD;
//   - the bytes as engine text: the pieces of gb18030ToUtf8Pieces, each converted back and
//     followed by its stray bytes, give the bytes back (nothing lost); gb18030ToUtf8 writes
//     what detectFormat takes for UTF-8;
//   - valid engine text written in the chosen format and read back in it is the same text
//     (with LF line ends only when it holds no lone LF), and a file written with a byte-order
//     mark is recognised by it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/text/codec.h"
#include "fuzzchecks.h"

namespace {

using fuzzchecks::isValidGb18030;
using fuzzchecks::require;
using fuzzchecks::requireEqual;
using namespace lumetta::text;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// UTF-8 by the detection's own judgement: once its byte-order marks are gone (they are valid
// UTF-8 themselves), valid UTF-8 is what detectFormat decides to be UTF-8.
bool isUtf8(std::string_view bytes) {
    while (bytes.starts_with(kUtf8Mark)) bytes.remove_prefix(kUtf8Mark.size());
    const TextFormat format = detectFormat(bytes);
    return bytes.empty() || (format.encoding == Encoding::Utf8 && !format.byteOrderMark);
}

// Whole code units, and every surrogate in a pair of a high and a low one.
bool isUtf16(std::string_view bytes, bool littleEndian) {
    if (bytes.size() % 2 != 0) return false;
    const auto unitAt = [&](std::size_t pos) {
        const unsigned first = static_cast<unsigned char>(bytes[pos]);
        const unsigned second = static_cast<unsigned char>(bytes[pos + 1]);
        return littleEndian ? first | second << 8 : first << 8 | second;
    };
    for (std::size_t pos = 0; pos < bytes.size(); pos += 2) {
        const unsigned unit = unitAt(pos);
        if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (pos + 2 >= bytes.size()) return false;
            const unsigned next = unitAt(pos + 2);
            if (next < 0xDC00 || next > 0xDFFF) return false;
            pos += 2;
        }
    }
    return true;
}

// The private-use code points that the C library's GB18030 converter cannot encode: GB18030
// gave their codes to standard characters. A file that holds one cannot be written back as it
// was; the character becomes U+FFFD.
bool isUnencodable(unsigned codePoint) {
    constexpr std::array<unsigned, 14> kSingles{0xE81E, 0xE826, 0xE82B, 0xE82C, 0xE831,
                                                0xE832, 0xE83B, 0xE843, 0xE854, 0xE855,
                                                0xE864, 0xE816, 0xE817, 0xE818};
    return (codePoint >= 0xE78D && codePoint <= 0xE796) ||
           std::find(kSingles.begin(), kSingles.end(), codePoint) != kSingles.end();
}

// Whether valid UTF-8 or UTF-16 `bytes` hold an unencodable code point. Each such code point
// has three bytes in UTF-8 and one code unit in UTF-16, so it is enough to look at those.
bool holdsUnencodable(std::string_view bytes, Encoding encoding) {
    const auto byteAt = [&](std::size_t pos) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[pos]));
    };
    if (encoding == Encoding::Utf8) {
        for (std::size_t pos = 0; pos + 2 < bytes.size(); ++pos) {
            if ((byteAt(pos) & 0xF0) != 0xE0) continue;
            if (isUnencodable((byteAt(pos) & 0x0F) << 12 | (byteAt(pos + 1) & 0x3F) << 6 |
                              (byteAt(pos + 2) & 0x3F)))
                return true;
        }
        return false;
    }
    const bool littleEndian = encoding == Encoding::Utf16LE;
    for (std::size_t pos = 0; pos + 1 < bytes.size(); pos += 2) {
        const unsigned unit =
            littleEndian ? byteAt(pos) | byteAt(pos + 1) << 8 : byteAt(pos) << 8 | byteAt(pos + 1);
        if (isUnencodable(unit)) return true;
    }
    return false;
}

bool isValidIn(std::string_view raw, const TextFormat& format) {
    if (format.byteOrderMark) raw.remove_prefix(byteOrderMark(format.encoding).size());
    switch (format.encoding) {
        case Encoding::Gb18030:
            return true;
        case Encoding::Utf8:
            return isUtf8(raw) && !holdsUnencodable(raw, format.encoding);
        case Encoding::Utf16LE:
            return isUtf16(raw, true) && !holdsUnencodable(raw, format.encoding);
        case Encoding::Utf16BE:
            return isUtf16(raw, false) && !holdsUnencodable(raw, format.encoding);
    }
    return false;
}

void checkFileBytes(std::string_view raw, bool webPage) {
    const TextFormat format = detectFormat(raw, webPage);
    const std::string text = decodeText(raw, format);
    // A bad UTF-8 byte is kept as a stray byte, but a bad UTF-16 code unit means nothing on
    // its own and becomes U+FFFD.
    if (format.encoding == Encoding::Utf16LE || format.encoding == Encoding::Utf16BE)
        require(isValidGb18030(text), "text decoded from UTF-16 is valid GB18030");
    if (isValidIn(raw, format))
        requireEqual(encodeText(text, format), raw, "a file read and written again is unchanged");
}

void checkEngineBytes(std::string_view bytes) {
    std::string rebuilt;
    for (const Utf8Piece& piece : gb18030ToUtf8Pieces(bytes)) {
        rebuilt += utf8ToGb18030(piece.utf8);
        rebuilt += piece.strayBytes;
    }
    requireEqual(rebuilt, bytes, "the pieces give the text back");
    require(isUtf8(gb18030ToUtf8(bytes)), "gb18030ToUtf8 writes UTF-8");
}

bool hasLoneLf(std::string_view text) {
    for (std::size_t pos = text.find('\n'); pos != std::string_view::npos;
         pos = text.find('\n', pos + 1)) {
        if (pos == 0 || text[pos - 1] != '\r') return true;
    }
    return false;
}

void checkWrittenText(std::string_view text, const TextFormat& format) {
    if (!isValidGb18030(text) || (!format.crLf && hasLoneLf(text))) return;
    const std::string file = encodeText(text, format);
    requireEqual(decodeText(file, format), text, "text written and read back is unchanged");
    if (format.byteOrderMark && format.encoding != Encoding::Gb18030) {
        const TextFormat detected = detectFormat(file);
        require(detected.encoding == format.encoding && detected.byteOrderMark,
                "a byte-order mark tells the encoding");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned control = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    TextFormat chosen;
    chosen.encoding = static_cast<Encoding>(control & 0x03);
    chosen.byteOrderMark = control & 0x04;
    chosen.crLf = control & 0x08;
    const bool webPage = control & 0x10;

    checkFileBytes(bytes, webPage);
    checkEngineBytes(bytes);
    checkWrittenText(bytes, chosen);
    return 0;
}
