#include "core/text/widthforms.h"

#include <array>
#include <cstddef>
#include <memory>
#include <stdexcept>

#include "core/text/codec.h"
#include "core/text/gb18030.h"

namespace lumetta::text {

namespace {

constexpr unsigned char kFirstAscii = 0x20;  // the space, paired with U+3000
constexpr unsigned char kLastAscii = 0x7E;

// The GB18030 bytes of the full-width forms are taken from the codec rather than written out:
// they do not all follow the ASCII order (U+FF04 is A1 E7, not A3 A4, which is "￥" U+FFE5).
struct WidthTables {
    FullWidthForAscii fullForm;
    AsciiForTwoByte halfForm;
};

std::string utf8Of(char32_t codePoint) {
    // Every full-width form lies in U+3000-U+FFFF: three UTF-8 bytes.
    return {static_cast<char>(0xE0 | (codePoint >> 12)),
            static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)),
            static_cast<char>(0x80 | (codePoint & 0x3F))};
}

std::unique_ptr<WidthTables> buildTables() {
    auto tables = std::make_unique<WidthTables>();
    for (unsigned ascii = kFirstAscii; ascii <= kLastAscii; ++ascii) {
        const char32_t fullWidth = ascii == kFirstAscii ? 0x3000 : 0xFF01 + (ascii - 0x21);
        std::string bytes = utf8ToGb18030(utf8Of(fullWidth));
        if (bytes.size() != 2) {
            throw std::logic_error("a full-width form is not a two-byte GB18030 character");
        }
        tables->halfForm.set(bytes[0], bytes[1], static_cast<char>(ascii));
        tables->fullForm.set(static_cast<unsigned char>(ascii), bytes[0], bytes[1]);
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
