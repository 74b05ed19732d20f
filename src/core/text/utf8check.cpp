#include "core/text/utf8check.h"

#include <array>
#include <cstdint>

namespace lumetta::text {

namespace {

// Where a check stands after the bytes so far. A state is kept as six times its number: that
// is where its next state lies in a table row, so the row shifted by the state gives it.
enum State : unsigned {
    kComplete,   // between characters
    kBroken,     // not UTF-8; stays so
    kOneMore,    // one continuation byte (80..BF) to come
    kTwoMore,    // two continuation bytes to come
    kAfterE0,    // A0..BF next, else the form is overlong
    kAfterED,    // 80..9F next, else a surrogate
    kAfterF0,    // 90..BF next, else the form is overlong
    kThreeMore,  // three continuation bytes to come
    kAfterF4,    // 80..8F next, else beyond U+10FFFF
    kStateCount
};

constexpr unsigned kBitsPerState = 6;
static_assert(kStateCount * kBitsPerState <= 64);

constexpr unsigned position(State state) {
    return state * kBitsPerState;
}

constexpr State next(State state, unsigned byte) {
    const bool continuation = byte >= 0x80 && byte <= 0xBF;
    switch (state) {
        case kComplete:
            if (byte < 0x80) return kComplete;
            if (byte >= 0xC2 && byte <= 0xDF) return kOneMore;
            if (byte == 0xE0) return kAfterE0;
            if (byte == 0xED) return kAfterED;
            if (byte >= 0xE1 && byte <= 0xEF) return kTwoMore;
            if (byte == 0xF0) return kAfterF0;
            if (byte >= 0xF1 && byte <= 0xF3) return kThreeMore;
            if (byte == 0xF4) return kAfterF4;
            return kBroken;
        case kOneMore:
            return continuation ? kComplete : kBroken;
        case kTwoMore:
            return continuation ? kOneMore : kBroken;
        case kAfterE0:
            return byte >= 0xA0 && byte <= 0xBF ? kOneMore : kBroken;
        case kAfterED:
            return byte >= 0x80 && byte <= 0x9F ? kOneMore : kBroken;
        case kAfterF0:
            return byte >= 0x90 && byte <= 0xBF ? kTwoMore : kBroken;
        case kThreeMore:
            return continuation ? kTwoMore : kBroken;
        case kAfterF4:
            return byte >= 0x80 && byte <= 0x8F ? kTwoMore : kBroken;
        case kBroken:
        case kStateCount:
            break;
    }
    return kBroken;
}

constexpr std::array<std::uint64_t, 256> makeRows() {
    std::array<std::uint64_t, 256> rows{};
    for (unsigned byte = 0; byte < 256; ++byte)
        for (unsigned state = 0; state < kStateCount; ++state)
            rows[byte] |= std::uint64_t{position(next(static_cast<State>(state), byte))}
                          << position(static_cast<State>(state));
    return rows;
}

constexpr std::array<std::uint64_t, 256> kRows = makeRows();

// The state's position after `byte`. The shift takes the low six bits of the row's state,
// which the masking makes plain to the compiler: it is the machine's own shift.
std::uint64_t step(std::uint64_t at, unsigned char byte) {
    return kRows[byte] >> (at & 63);
}

}  // namespace

bool isWellFormedUtf8(std::string_view bytes) {
    // Checked in blocks, so that a text that is no UTF-8 (a GBK file) is given up early
    // without a test at every byte.
    constexpr std::size_t kBlock = 256;
    std::uint64_t at = position(kComplete);
    for (std::size_t start = 0; start < bytes.size(); start += kBlock) {
        const std::string_view block = bytes.substr(start, kBlock);
        for (const char byte : block) at = step(at, static_cast<unsigned char>(byte));
        if ((at & 63) == position(kBroken)) return false;
    }
    return (at & 63) == position(kComplete);
}

std::size_t utf8SequenceLength(std::string_view bytes) {
    std::uint64_t at = position(kComplete);
    for (std::size_t length = 1; length <= bytes.size() && length <= 4; ++length) {
        at = step(at, static_cast<unsigned char>(bytes[length - 1]));
        if ((at & 63) == position(kComplete)) return length;
        if ((at & 63) == position(kBroken)) return 0;
    }
    return 0;
}

Utf8Character firstUtf8Character(std::string_view utf8) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t codePoint = lead & (0x7Fu >> length);  // the lead's bits below its length marker
    for (std::size_t i = 1; i < length; ++i) codePoint = codePoint << 6 | (byte(i) & 0x3Fu);
    return {codePoint, length};
}

}  // namespace lumetta::text
