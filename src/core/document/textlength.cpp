/*
 * Counts the GB18030 byte length, with CR LF line breaks, of UTF-16 text without converting it. On
 * first use, a table of which BMP characters take two GB18030 bytes is built by converting every
 * non-surrogate character from U+0080 to U+FFFF as one UTF-8 string and stepping through the
 * result with charLength. engineByteLength then sums a length per code unit from that table.
 */
#include "core/document/textlength.h"

#include <array>
#include <string>

#include "core/text/codec.h"
#include "core/text/gb18030.h"

namespace lumetta::document {

namespace {

// Whether each character of the Basic Multilingual Plane takes two bytes in GB18030 (else
// four), taken once from the codec: all of them in one conversion, read back in order.
const std::array<bool, 0x10000>& twoByteCharacters() {
    // A function-local static, built on the first call only; C++ makes that initialisation
    // thread-safe.
    static const std::array<bool, 0x10000> table = [] {
        std::array<bool, 0x10000> twoBytes{};
        std::string utf8;
        for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
            // Surrogate code points cannot be encoded in UTF-8, so they are skipped here and when
            // reading back; their entries stay false (4 bytes).
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            // Example: U+00E9 encodes as C3 A9, while U+4E00 takes three bytes.
            if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            }
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
        const std::string gb = text::utf8ToGb18030(utf8);
        std::size_t pos = 0;
        // Read back in the same order as written; if the output ends early, the remaining entries
        // stay false.
        for (char32_t c = 0x80; c <= 0xFFFF && pos < gb.size(); ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) continue;
            const std::size_t length = text::charLength(gb, pos);
            twoBytes[c] = length == 2;
            pos += length;
        }
        return twoBytes;
    }();
    return table;
}

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::size_t engineByteLength(std::u16string_view text) {
    const std::array<bool, 0x10000>& twoBytes = twoByteCharacters();
    std::size_t length = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\n') {
            length += 2;
        } else if (unit < 0x80) {
            length += 1;
        } else if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            length += 4;
            ++i;
        } else {
            length += twoBytes[unit] ? 2 : 4;
        }
    }
    return length;
}

}  // namespace lumetta::document
