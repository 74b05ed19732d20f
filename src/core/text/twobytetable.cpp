#include "core/text/twobytetable.h"

#include <iconv.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace lumetta::text {

namespace {

constexpr unsigned kFirstLead = 0x81;
constexpr unsigned kLeads = 0xFE - kFirstLead + 1;
constexpr unsigned kTrails = 0xFE - 0x40 + 1;  // 0x7F is no trail byte; its entry stays empty

bool isTrail(unsigned byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// `input` as iconv converts it whole, or nothing when iconv cannot convert all of it. The
// tables are built from iconv directly: the codec's own conversions go through them.
std::optional<std::string> convertWhole(const char* from, const char* to, std::string_view input) {
    const iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string output(input.size() * 2 + 16, '\0');  // UTF-8 and GB18030 need at most that
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();
    const bool whole = iconv(handle, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(handle);
    if (!whole) return std::nullopt;
    output.resize(output.size() - outLeft);
    return output;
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
        // An unmapped code leaves no fast way at all, to be safe.
        const std::optional<std::string> utf8All = convertWhole("GB18030", "UTF-8", codes);
        if (!utf8All) return;
        // And back again: a character whose way back is not its own two-byte code (iconv
        // prefers another form for it) is left to the slow way in that direction.
        const std::optional<std::string> back = convertWhole("UTF-8", "GB18030", *utf8All);
        if (!back) return;
        std::string_view utf8 = *utf8All;
        std::string_view gb = *back;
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

// ASCII comes in runs (line breaks, spaces, Latin words): eight bytes are copied at a time
// while none has its high bit set. Returns how many it copied.
std::size_t copyAsciiRun(const unsigned char* bytes, std::size_t size, char* out) {
    std::size_t pos = 0;
    while (pos + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, bytes + pos, sizeof word);
        if (word & 0x8080808080808080ULL) break;
        std::memcpy(out + pos, &word, sizeof word);
        pos += 8;
    }
    while (pos < size && bytes[pos] < 0x80) {
        out[pos] = static_cast<char>(bytes[pos]);
        ++pos;
    }
    return pos;
}

// The UTF-8 of the two-byte code at `pos`, written at `out`; returns its length (2), or 0 where
// there is no such code or the table `toUtf8` has no form for it.
std::size_t writeTwoByteCode(const Utf8Form* toUtf8, const unsigned char* bytes, std::size_t pos,
                             std::size_t size, char*& out) {
    const unsigned lead = bytes[pos];
    const unsigned trail = pos + 1 < size ? bytes[pos + 1] : 0;
    if (lead < kFirstLead || lead > 0xFE || !isTrail(trail)) return 0;
    const Utf8Form& form = toUtf8[(lead - kFirstLead) * kTrails + (trail - 0x40)];
    if (form.length == 0) return 0;
    std::memcpy(out, form.bytes.data(), 3);  // always three: the room allows it
    out += form.length;
    return 2;
}

// The two-byte code of the UTF-8 character at `pos`, written at `out`; returns the character's
// length, or 0 where it is no well-formed two- or three-byte form or has no two-byte code.
// The table `fromBmp` holds no character beyond the BMP. Overlong forms are turned away here,
// surrogates by the table, which has no code for them.
std::size_t writeBmpCharacter(const std::uint16_t* fromBmp, const unsigned char* bytes,
                              std::size_t pos, std::size_t size, char*& out) {
    const auto isContinuation = [&](std::size_t i) {
        return i < size && (bytes[i] & 0xC0) == 0x80;
    };
    const unsigned lead = bytes[pos];
    std::uint32_t codePoint;
    std::size_t length;
    if (lead >= 0xC2 && lead < 0xE0 && isContinuation(pos + 1)) {
        codePoint = (lead & 0x1Fu) << 6 | (bytes[pos + 1] & 0x3Fu);
        length = 2;
    } else if (lead >= 0xE0 && lead < 0xF0 && isContinuation(pos + 1) && isContinuation(pos + 2)) {
        codePoint = (lead & 0x0Fu) << 12 | (bytes[pos + 1] & 0x3Fu) << 6 | (bytes[pos + 2] & 0x3Fu);
        length = 3;
        if (codePoint < 0x800) return 0;
    } else {
        return 0;
    }
    const std::uint16_t code = fromBmp[codePoint];
    if (code == 0) return 0;
    *out++ = static_cast<char>(code >> 8);
    *out++ = static_cast<char>(code & 0xFF);
    return length;
}

// Copies the runs of ASCII and converts the other characters one at a time with
// `writeCharacter` (one of the two above). Returns how many bytes of `input` it took.
template <typename WriteCharacter>
std::size_t writeThroughTable(std::string_view input, char*& out, WriteCharacter writeCharacter) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    const std::size_t size = input.size();
    // A local copy of the output position: the bytes written are chars, which may alias
    // anything, so through the reference every write would make the compiler reload it.
    char* write = out;
    std::size_t pos = 0;
    while (pos < size) {
        if (bytes[pos] < 0x80) {
            const std::size_t copied = copyAsciiRun(bytes + pos, size - pos, write);
            write += copied;
            pos += copied;
            continue;
        }
        const std::size_t length = writeCharacter(bytes, pos, size, write);
        if (length == 0) break;
        pos += length;
    }
    out = write;
    return pos;
}

}  // namespace

// The tables are handed over as plain pointers, taken once: written bytes are chars, which may
// alias anything, so a table reached through its vector would be looked up again after every
// character. A lambda, not the function's address, so that the loop calls it directly.
std::size_t writeTwoByteTextAsUtf8(std::string_view gb18030, char*& out) {
    const Utf8Form* toUtf8 = tables().toUtf8.data();
    return writeThroughTable(gb18030, out,
                             [toUtf8](auto&&... at) { return writeTwoByteCode(toUtf8, at...); });
}

std::size_t writeUtf8AsTwoByteText(std::string_view utf8, char*& out) {
    const std::uint16_t* fromBmp = tables().fromBmp.data();
    return writeThroughTable(utf8, out,
                             [fromBmp](auto&&... at) { return writeBmpCharacter(fromBmp, at...); });
}

}  // namespace lumetta::text
