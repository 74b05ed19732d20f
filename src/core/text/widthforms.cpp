#include "core/text/widthforms.h"

#include <array>
#include <cstddef>
#include <memory>

#include "core/text/gb18030.h"

namespace lumetta::text {

namespace {

constexpr unsigned char kFirstAscii = 0x20;  // the space, paired with U+3000
constexpr unsigned char kLastAscii = 0x7E;

struct WidthTables {
    FullWidthForAscii fullForm;
    AsciiForTwoByte halfForm;
};

// The GB18030 bytes of the full-width partner of an ASCII character: A3 A1-A3 FE in ASCII order
// from "！" on, with three exceptions: the space pairs with U+3000 (A1 A1), "＄" is A1 E7 (A3 A4
// is "￥" U+FFE5) and "～" is A1 AB (A3 FE is "￣" U+FFE3). Written out rather than asked of the
// codec: loading its converter took a millisecond, more than the conversions it serves.
std::array<char, 2> fullWidthBytes(unsigned char ascii) {
    switch (ascii) {
        case ' ':
            return {'\xA1', '\xA1'};
        case '$':
            return {'\xA1', '\xE7'};
        case '~':
            return {'\xA1', '\xAB'};
        default:
            return {'\xA3', static_cast<char>(0xA1 + (ascii - '!'))};
    }
}

std::unique_ptr<WidthTables> buildTables() {
    auto tables = std::make_unique<WidthTables>();
    for (unsigned char ascii = kFirstAscii; ascii <= kLastAscii; ++ascii) {
        const std::array<char, 2> bytes = fullWidthBytes(ascii);
        tables->halfForm.set(bytes[0], bytes[1], static_cast<char>(ascii));
        tables->fullForm.set(ascii, bytes[0], bytes[1]);
    }
    return tables;
}

const WidthTables& widthTables() {
    static const std::unique_ptr<WidthTables> tables = buildTables();
    return *tables;
}

}  // namespace

const AsciiForTwoByte& halfWidthMap() {
    return widthTables().halfForm;
}

const FullWidthForAscii& fullWidthMap() {
    return widthTables().fullForm;
}

void narrowTwoByteCharacters(std::string& text, const AsciiForTwoByte& map) {
    // Characters are judged on the original bytes ahead of `pos`; the narrowed text is written
    // behind it, never past it.
    std::size_t write = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = charLength(text, pos);
        const char ascii = length == 2 ? map(text[pos], text[pos + 1]) : '\0';
        if (ascii != '\0') {
            text[write++] = ascii;
        } else {
            for (std::size_t i = 0; i < length; ++i) text[write++] = text[pos + i];
        }
        pos += length;
    }
    text.resize(write);
}

std::string halfWidthForms(std::string_view text) {
    std::string narrowed(text);
    narrowTwoByteCharacters(narrowed, halfWidthMap());
    return narrowed;
}

std::string fullWidthForms(std::string_view text) {
    const FullWidthForAscii& fullForms = fullWidthMap();
    // Written in place into room for the longest outcome, every character two bytes.
    std::string out(text.size() * 2, '\0');
    char* write = out.data();
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (FullWidthForAscii::hasForm(byte)) {
            const char* form = fullForms(byte);
            *write++ = form[0];
            *write++ = form[1];
            ++pos;
        } else {
            const std::size_t length = byte < 0x80 ? 1 : charLength(text, pos);
            for (std::size_t i = 0; i < length; ++i) *write++ = text[pos + i];
            pos += length;
        }
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

}  // namespace lumetta::text
