#include "core/engine/cornerquotes.h"

#include <cstring>
#include <string_view>

#include "core/engine/latinletters.h"
#include "core/text/gb18030.h"

namespace lumetta::engine {

namespace {

// The curly quotes and their corner forms share the lead byte A1: “ A1 B0 -> 「 A1 B8,
// ” A1 B1 -> 」 A1 B9, ‘ A1 AE -> 『 A1 BA, ’ A1 AF -> 』 A1 BB. Only the trail byte changes.
constexpr unsigned char kLead = 0xA1;
constexpr unsigned char kClosingSingleCorner = 0xBB;

// The trail byte of the corner form, or 0 when `curlyTrail` is no curly quote's.
unsigned char cornerTrail(unsigned char curlyTrail) {
    switch (curlyTrail) {
        case 0xB0:
            return 0xB8;
        case 0xB1:
            return 0xB9;
        case 0xAE:
            return 0xBA;
        case 0xAF:
            return kClosingSingleCorner;
        default:
            return 0;
    }
}

// Whether the line holds the bytes of a curly quote anywhere; most lines do not, and are left
// without walking their characters.
bool mayHoldCurlyQuote(std::string_view line) {
    for (std::size_t pos = 0; pos + 1 < line.size(); ++pos) {
        const void* lead = std::memchr(line.data() + pos, kLead, line.size() - 1 - pos);
        if (!lead) return false;
        pos = static_cast<const char*>(lead) - line.data();
        if (cornerTrail(static_cast<unsigned char>(line[pos + 1])) != 0) return true;
    }
    return false;
}

}  // namespace

std::string useCornerQuotes(std::string line) {
    if (!mayHoldCurlyQuote(line)) return line;
    const std::string_view view(line);
    std::string_view previous;  // the character before the one at `pos`
    for (std::size_t pos = 0; pos < view.size();) {
        const std::size_t length = text::charLength(view, pos);
        const std::string_view character = view.substr(pos, length);
        const unsigned char corner =
            length == 2 && static_cast<unsigned char>(character[0]) == kLead
                ? cornerTrail(static_cast<unsigned char>(character[1]))
                : 0;
        const bool apostrophe =
            corner == kClosingSingleCorner && isLatinLetter(previous) && pos + 2 < view.size() &&
            isLatinLetter(view.substr(pos + 2, text::charLength(view, pos + 2)));
        previous = character;
        if (corner != 0 && !apostrophe) line[pos + 1] = static_cast<char>(corner);
        pos += length;
    }
    return line;
}

}  // namespace lumetta::engine
