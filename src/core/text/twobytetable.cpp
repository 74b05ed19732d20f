#include "core/text/twobytetable.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/text/codec.h"

namespace lumetta::text {

namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLeads = 0xFE - kFirstLead + 1;
constexpr unsigned kTrails = 0xFE - 0x40 + 1;  // 0x7F is no trail byte; its entry stays empty

bool isTrail(unsigned byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// The UTF-8 of one two-byte code, at most three bytes; length 0 where iconv knows none.
struct Utf8Form {
    std::array<char, 3> bytes{};
    std::uint8_t length = 0;
};

struct Tables {
    std::vector<Utf8Form> toUtf8 = std::vector<Utf8Form>(kLeads * kTrails);
    std::vector<std::uint16_t> fromBmp = std::vector<std::uint16_t>(0x10000);  // 0: none

    Tables() {
        // All codes in one conversion, a line feed after each, so that iconv is called once.
        std::string codes;
        codes.reserve(kLeads * kTrails * 3);
        for (unsigned lead = kFirstLead; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
                if (isTrail(trail)) {
                    codes += static_cast<char>(lead);
                    codes += static_cast<char>(trail);
                    codes += '\n';
                }
        const std::vector<Utf8Piece> pieces = gb18030ToUtf8Pieces(codes);
        if (pieces.size() != 1) return;  // an unmapped code: no fast way at all, to be safe
        // And back again: a character whose way back is not its own two-byte code (iconv
        // prefers another form for it) is left to the slow way in that direction.
        const std::string& utf8All = pieces.front().utf8;
        const std::string back = utf8ToGb18030(utf8All);
        std::string_view utf8 = utf8All;
        std::string_view gb = back;
        for (unsigned lead = kFirstLead; lead <= 0xFE; ++lead)
            for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
                if (!isTrail(trail)) continue;
                const std::size_t utf8End = utf8.find('\n');
                const std::size_t gbEnd = gb.find('\n');
                const std::string_view form = utf8.substr(0, utf8End);
                const char code[] = {static_cast<char>(lead), static_cast<char>(trail)};
                add(lead, trail, form, gb.substr(0, gbEnd) == std::string_view(code, 2));
                utf8.remove_prefix(utf8End + 1);
                gb.remove_prefix(gbEnd + 1);
            }
    }

    void add(unsigned lead, unsigned trail, std::string_view form, bool roundTrip) {
        if (form.size() < 2 || form.size() > 3) return;  // not a BMP character beyond ASCII
        Utf8Form& entry = toUtf8[(lead - kFirstLead) * kTrails + (trail - 0x40)];
        for (std::size_t i = 0; i < form.size(); ++i) entry.bytes[i] = form[i];
        entry.length = static_cast<std::uint8_t>(form.size());
        if (roundTrip) fromBmp[codePoint(form)] = static_cast<std::uint16_t>(lead << 8 | trail);
    }

    static std::uint32_t codePoint(std::string_view form) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(form[i]); };
        if (form.size() == 2) return (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
        return (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
    }
};

const Tables& tables() {
    static const Tables built;
    return built;
}

}  // namespace

bool appendTwoByteTextAsUtf8(std::string_view gb18030, std::string& utf8) {
    const Tables& t = tables();
    const std::size_t start = utf8.size();
    // Written through a pointer into room for the longest result (three bytes for every two,
    // and one spare, since a form is always copied as three bytes).
    utf8.resize(start + gb18030.size() + gb18030.size() / 2 + 1);
    char* out = utf8.data() + start;
    const auto* bytes = reinterpret_cast<const unsigned char*>(gb18030.data());
    const std::size_t size = gb18030.size();
    for (std::size_t pos = 0; pos < size;) {
        const unsigned lead = bytes[pos];
        if (lead < 0x80) {
            *out++ = static_cast<char>(lead);
            ++pos;
            continue;
        }
        const unsigned trail = pos + 1 < size ? bytes[pos + 1] : 0;
        const Utf8Form* form = lead >= kFirstLead && lead <= 0xFE && isTrail(trail)
                                   ? &t.toUtf8[(lead - kFirstLead) * kTrails + (trail - 0x40)]
                                   : nullptr;
        if (!form || form->length == 0) {
            utf8.resize(start);
            return false;
        }
        std::memcpy(out, form->bytes.data(), 3);
        out += form->length;
        pos += 2;
    }
    utf8.resize(static_cast<std::size_t>(out - utf8.data()));
    return true;
}

bool writeUtf8CharAsGb18030(std::string_view utf8Char, char*& out) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8Char[i]); };
    std::uint32_t codePoint;
    switch (utf8Char.size()) {
        case 1:
            *out++ = utf8Char[0];
            return true;
        case 2:
            codePoint = (byte(0) & 0x1Fu) << 6 | (byte(1) & 0x3Fu);
            break;
        case 3:
            codePoint = (byte(0) & 0x0Fu) << 12 | (byte(1) & 0x3Fu) << 6 | (byte(2) & 0x3Fu);
            break;
        default:
            return false;
    }
    const std::uint16_t code = tables().fromBmp[codePoint];
    if (code == 0) return false;
    *out++ = static_cast<char>(code >> 8);
    *out++ = static_cast<char>(code & 0xFF);
    return true;
}

}  // namespace lumetta::text
