// libFuzzer target for suggestFileName; the whole input is the document's text.
//
// Properties besides the sanitizers' findings: the name is at most 150 bytes, one piece of
// the text's first 500 bytes that starts and ends where characters of the text start and end
// (no character split), holds no line break and no separator, and when it holds "《" it ends
// with the first "》" after it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/document/suggestfilename.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"
#include "fuzzchecks.h"

namespace {

using fuzzchecks::require;
using lumetta::text::charLength;

constexpr std::string_view kOpenTitle = "\xA1\xB6";   // 《
constexpr std::string_view kCloseTitle = "\xA1\xB7";  // 》

// Every byte index of `text` where a character starts, and its end.
std::vector<bool> characterBoundaries(std::string_view text) {
    std::vector<bool> boundary(text.size() + 1, false);
    for (std::size_t pos = 0; pos < text.size(); pos += charLength(text, pos)) boundary[pos] = true;
    boundary[text.size()] = true;
    return boundary;
}

bool isWholeCharacterPiece(std::string_view text, std::string_view name) {
    if (name.empty()) return true;
    const std::vector<bool> boundary = characterBoundaries(text);
    for (std::size_t at = text.find(name); at != std::string_view::npos;
         at = text.find(name, at + 1)) {
        if (at + name.size() > 500) return false;
        if (boundary[at] && boundary[at + name.size()]) return true;
    }
    return false;
}

bool holdsSeparator(std::string_view name) {
    static constexpr std::string_view kAscii = "!?/\\|~,#$%^&*().:;<>{}+[]=`@\"";
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t length = charLength(name, pos);
        const std::string_view character = name.substr(pos, length);
        if (length == 1 && kAscii.find(character[0]) != std::string_view::npos) return true;
        if (character == "\xA1\xA3") return true;  // 。
        // The full-width forms of the ASCII separators: A3 followed by the ASCII code + 0x80.
        if (length == 2 && static_cast<unsigned char>(character[0]) == 0xA3 &&
            static_cast<unsigned char>(character[1]) >= 0xA1 &&
            kAscii.find(static_cast<char>(static_cast<unsigned char>(character[1]) - 0x80)) !=
                std::string_view::npos) {
            return true;
        }
        pos += length;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = lumetta::document::suggestFileName(text);

    require(name.size() <= 150, "the name is at most 150 bytes");
    require(isWholeCharacterPiece(text, name),
            "the name is whole characters of the text's first 500 bytes");
    require(name.find("\r\n") == std::string::npos, "the name holds no line break");
    require(!holdsSeparator(name), "the name holds no separator");
    const std::size_t open = lumetta::text::findIndex(name, kOpenTitle);
    if (open != std::string::npos) {
        const std::size_t close = lumetta::text::findIndex(name, kCloseTitle, open);
        require(close != std::string::npos && close + kCloseTitle.size() == name.size(),
                "a name with a book title ends with its closing mark");
    }
    return 0;
}
