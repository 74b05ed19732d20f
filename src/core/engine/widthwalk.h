#pragma once
// The walk of the width conversion over one line, for whoever takes its characters: the
// conversion writes them out as they come, and the plain line stages settle each one at once.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "core/text/bytelanes.h"
#include "core/text/gb18030.h"
#include "core/text/widthforms.h"

namespace lumetta::engine {

// The map of the half-width conversion: the full-width forms and the Chinese punctuation that
// has a usual ASCII stand-in.
const text::AsciiForTwoByte& halfWidthMapWithMarks();

using text::kLanes;

// The bytes of the Chinese characters that neither conversion nor any later line stage
// changes: leads A4-FE and trails A1-FE (the full-width forms and the marks lead with A1 or A3).
constexpr unsigned char kPlainLeadLow = 0xA4;
constexpr unsigned char kPlainTrailLow = 0xA1;
constexpr unsigned char kPlainHigh = 0xFE;

inline bool isPlainByte(unsigned char byte, unsigned char low) {
    return static_cast<unsigned char>(byte - low) <= kPlainHigh - low;
}

// How many bytes at the start of the kLanes at `bytes` are such characters, pairs from the
// first byte on: an even number.
inline std::size_t plainPrefixOfBlock(const unsigned char* bytes) {
    // Copied first: read in place, the bytes were gathered into the vector one at a time.
    unsigned char block[kLanes];
    std::memcpy(block, bytes, kLanes);
    unsigned char other[kLanes];
    for (std::size_t lane = 0; lane < kLanes; ++lane)
        other[lane] = !isPlainByte(block[lane], lane % 2 == 0 ? kPlainLeadLow : kPlainTrailLow);
    return text::firstLaneSet(other) & ~std::size_t{1};
}

// Hands the characters of `line`, as convertToHalfWidth and then convertToFullWidth make them
// (each only when asked for), to `sink` one after the other: `plainRun(run)` for up to kLanes
// bytes of the Chinese characters above,
// where kLanes bytes may be read from the run's start and written at the sink's end (it has
// room for two bytes for each of `line`, or one without the widening); `plain(lead, trail)`
// for another such character; `ascii(byte)` for a byte below 0x80 that stays one;
// `twoByte(lead, trail)` for any other two-byte character, widened forms included; and
// `other(character)` for any other character (four bytes, a stray byte). Each returns whether
// the walk goes on; returns whether it went to the end.
//
// Narrowing turns whole characters into ASCII and leaves the others as they are, and no
// character it narrows can follow a stray lead byte (its own lead byte would pair with that
// one). So the widening walks the very characters of `line`, and each character can be
// narrowed and widened in one go.
template <bool kToHalfWidth, bool kToFullWidth, class Sink>
bool walkConvertedWidths(std::string_view line, Sink& sink) {
    const text::AsciiForTwoByte& narrow = halfWidthMapWithMarks();
    const text::FullWidthForAscii& widen = text::fullWidthMap();
    const auto put = [&](unsigned char ascii) {
        if (kToFullWidth && text::FullWidthForAscii::hasForm(ascii)) {
            const char* form = widen(ascii);
            return sink.twoByte(form[0], form[1]);
        }
        return sink.ascii(ascii);
    };
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    for (std::size_t pos = 0; pos < line.size();) {
        // Chinese characters first. The run that one opens is told in lanes, a block at a
        // time, and handed on at once.
        const auto byte = static_cast<unsigned char>(line[pos]);
        if (pos + 1 < line.size() && isPlainByte(byte, kPlainLeadLow) &&
            isPlainByte(bytes[pos + 1], kPlainTrailLow)) {
            if (pos + kLanes <= line.size()) {
                const std::size_t run = plainPrefixOfBlock(bytes + pos);
                if (!sink.plainRun(line.substr(pos, run))) return false;
                pos += run;
            } else {
                if (!sink.plain(line[pos], line[pos + 1])) return false;
                pos += 2;
            }
            continue;
        }
        if (byte < 0x80) {
            if (!put(byte)) return false;
            ++pos;
            continue;
        }
        const std::size_t length = text::charLength(line, pos);
        bool goesOn = true;
        if (length != 2) {
            goesOn = sink.other(line.substr(pos, length));
        } else if (const char ascii = kToHalfWidth ? narrow(line[pos], line[pos + 1]) : '\0';
                   ascii != '\0') {
            goesOn = put(static_cast<unsigned char>(ascii));
        } else {
            goesOn = sink.twoByte(line[pos], line[pos + 1]);
        }
        if (!goesOn) return false;
        pos += length;
    }
    return true;
}

}  // namespace lumetta::engine
