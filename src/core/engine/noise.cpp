#include "engine/noise.h"

#include "text/gb18030.h"

namespace lumetta::engine {

bool isTrailingNoiseChar(std::string_view character) {
    // A stray byte such as a lone lead byte is no character at all, so it is not noise.
    return (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) ||
           character == "\xA1\xA1";
}

std::string removeLeadingNoise(std::string line) {
    // Byte by byte is safe here: a line starts on a character, and every multi-byte
    // character starts with a byte of 0x81 or above.
    std::size_t noise = 0;
    while (noise < line.size() && line[noise] >= 0x01 && line[noise] <= 0x7F) ++noise;
    line.erase(0, noise);
    return line;
}

std::string removeTrailingNoise(std::string line) {
    // The second byte of a character may be an ASCII letter (D5 66), so the characters are
    // walked from the front rather than bytes tested from the back.
    line.resize(text::endOfLastCharNotMatching(line, isTrailingNoiseChar));
    return line;
}

bool endsInHalfWidth(std::string_view text) {
    return text.empty() || isTrailingNoiseChar(text.substr(text::lastCharStart(text)));
}

}  // namespace lumetta::engine
