#include "engine/noise.h"

#include "text/gb18030.h"

namespace lumetta::engine {

bool isTrailingNoiseChar(std::string_view character) {
    // A stray byte such as a lone lead byte is no character at all, so it is not noise.
    return (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80) ||
           character == "\xA1\xA1";
}

std::string_view withoutLeadingNoise(std::string_view line) {
    // Byte by byte is safe here: a line starts on a character, and every multi-byte
    // character starts with a byte of 0x81 or above.
    std::size_t noise = 0;
    while (noise < line.size()) {
        const auto byte = static_cast<unsigned char>(line[noise]);
        if (byte < 0x01 || byte > 0x7F) break;
        ++noise;
    }
    return line.substr(noise);
}

std::string_view withoutTrailingNoise(std::string_view line) {
    // The second byte of a character may be an ASCII letter (D5 66), so the characters are
    // walked from the front rather than bytes tested from the back.
    return line.substr(0, text::endOfLastCharNotMatching(line, isTrailingNoiseChar));
}

std::string removeLeadingNoise(std::string line) {
    line.erase(0, line.size() - withoutLeadingNoise(line).size());
    return line;
}

std::string removeTrailingNoise(std::string line) {
    line.resize(withoutTrailingNoise(line).size());
    return line;
}

bool endsInHalfWidth(std::string_view text) {
    return text.empty() || isTrailingNoiseChar(text.substr(text::lastCharStart(text)));
}

}  // namespace lumetta::engine
