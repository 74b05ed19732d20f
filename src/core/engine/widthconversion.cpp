#include "core/engine/widthconversion.h"

#include <algorithm>
#include <cstring>

#include "core/engine/widthwalk.h"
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

}  // namespace

const text::AsciiForTwoByte& halfWidthMapWithMarks() {
    static const text::AsciiForTwoByte map = makeHalfWidthMap();
    return map;
}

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

// Writes the characters of the walk out as they come.
class WidthWriter {
public:
    explicit WidthWriter(char* out) : m_write(out) {}

    bool ascii(unsigned char byte) {
        *m_write++ = static_cast<char>(byte);
        return true;
    }
    bool plainRun(std::string_view run) {
        std::memcpy(m_write, run.data(), kLanes);
        m_write += run.size();
        return true;
    }
    bool plain(char lead, char trail) { return twoByte(lead, trail); }
    bool twoByte(char lead, char trail) {
        m_write[0] = lead;
        m_write[1] = trail;
        m_write += 2;
        return true;
    }
    bool other(std::string_view character) {
        m_write = std::ranges::copy(character, m_write).out;
        return true;
    }
    char* end() const { return m_write; }

private:
    char* m_write;
};

// One copy per pair of options, so that the walk, one test per character at most, carries no
// test of the options.
template <bool kToHalfWidth, bool kToFullWidth>
void convertWidthsAs(std::string_view line, std::string& out) {
    // Every character at most two bytes after widening; what the walk writes is all there is.
    out.resize_and_overwrite(kToFullWidth ? line.size() * 2 : line.size(),
                             [&](char* const start, std::size_t) {
                                 WidthWriter writer(start);
                                 walkConvertedWidths<kToHalfWidth, kToFullWidth>(line, writer);
                                 return static_cast<std::size_t>(writer.end() - start);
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
