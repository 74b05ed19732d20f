#include "core/engine/widthconversion.h"

#include <algorithm>

#include "core/text/gb18030.h"
#include "core/text/widthforms.h"

namespace lumetta::engine {

namespace {

// The full-width forms and the Chinese punctuation that has a usual ASCII stand-in. Both turn
// whole characters into ASCII, which neither can match again, so one pass gives the same
// result as the full-width forms first and the punctuation after.
text::AsciiForTwoByte makeHalfWidthMap() {
    text::AsciiForTwoByte map = text::halfWidthMap();
    map.set('\xA1', '\xA3', '.');   // 。
    map.set('\xA1', '\xAA', '-');   // —
    map.set('\xA1', '\xB0', '"');   // “
    map.set('\xA1', '\xB1', '"');   // ”
    map.set('\xA1', '\xAF', '\'');  // ’
    map.set('\xA1', '\xAE', '\'');  // ‘
    return map;
}

const text::AsciiForTwoByte& halfWidthMapWithMarks() {
    static const text::AsciiForTwoByte map = makeHalfWidthMap();
    return map;
}

}  // namespace

std::string convertToHalfWidth(std::string line) {
    text::narrowTwoByteCharacters(line, halfWidthMapWithMarks());
    return line;
}

std::string convertToFullWidth(std::string line) {
    // Most Chinese lines hold no ASCII at all: those are passed on as they are.
    const bool holdsAscii =
        std::ranges::any_of(line, [](char byte) { return byte >= ' ' && byte <= '~'; });
    if (!holdsAscii) return line;
    return text::fullWidthForms(line);
}

namespace {

// Narrowing turns whole characters into ASCII and leaves the others as they are, and no
// character it narrows can follow a stray lead byte (its own lead byte would pair with that
// one). So the widening walks the very characters of `line`, and each character can be
// narrowed and widened in one go. One copy per pair of options, so that the walk, one test per
// character at most, carries no test of the options.
template <bool kToHalfWidth, bool kToFullWidth>
void convertWidthsAs(std::string_view line, std::string& out) {
    const text::AsciiForTwoByte& narrow = halfWidthMapWithMarks();
    const text::FullWidthForAscii& widen = text::fullWidthMap();
    // Every character at most two bytes after widening; what the walk writes is all there is.
    out.resize_and_overwrite(kToFullWidth ? line.size() * 2 : line.size(), [&](char* const start,
                                                                               std::size_t) {
        char* write = start;
        const auto put = [&](unsigned char ascii) {
            if (kToFullWidth && text::FullWidthForAscii::hasForm(ascii)) {
                const char* form = widen(ascii);
                write[0] = form[0];
                write[1] = form[1];
                write += 2;
            } else {
                *write++ = static_cast<char>(ascii);
            }
        };
        for (std::size_t pos = 0; pos < line.size();) {
            const auto byte = static_cast<unsigned char>(line[pos]);
            if (byte < 0x80) {
                put(byte);
                ++pos;
                continue;
            }
            const std::size_t length = text::charLength(line, pos);
            if (length != 2) {
                for (std::size_t i = 0; i < length; ++i) *write++ = line[pos + i];
            } else if (const char ascii = kToHalfWidth ? narrow(line[pos], line[pos + 1]) : '\0';
                       ascii != '\0') {
                put(static_cast<unsigned char>(ascii));
            } else {
                write[0] = line[pos];
                write[1] = line[pos + 1];
                write += 2;
            }
            pos += length;
        }
        return static_cast<std::size_t>(write - start);
    });
}

}  // namespace

void convertWidths(std::string_view line, bool toHalfWidth, bool toFullWidth, std::string& out) {
    if (toHalfWidth && toFullWidth) {
        convertWidthsAs<true, true>(line, out);
    } else if (toHalfWidth) {
        convertWidthsAs<true, false>(line, out);
    } else if (toFullWidth) {
        convertWidthsAs<false, true>(line, out);
    } else {
        out.assign(line);
    }
}

}  // namespace lumetta::engine
