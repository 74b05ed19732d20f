/*
 * Builds a file-name suggestion from GB18030 text. It takes whole characters up to 500 bytes,
 * trims spaces, takes up to 150 bytes of that, drops leading CR LFs, then stops at the first line
 * break or separator. A name containing the opening title mark is kept through the first closing
 * mark; with no closing mark the suggestion is empty.
 */
#include "core/document/suggestfilename.h"

#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::document {

namespace {

// The first `byteCount` bytes of `text`, less a character that would be cut.
std::string_view leftWholeCharacters(std::string_view text, std::size_t byteCount) {
    // Example: byteCount 5 and text "ab" followed by two 2-byte characters: the first character
    // ends at 4, the second would end at 6, so 4 bytes are kept.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + text::charLength(text, end);
        if (next > byteCount) break;
        end = next;
    }
    return text.substr(0, end);
}

bool isSeparator(std::string_view character) {
    static constexpr std::string_view kAscii = "!?/\\|~,#$%^&*().:;<>{}+[]=`@\"";
    if (character.size() == 1) return kAscii.find(character[0]) != std::string_view::npos;
    if (character == "\xA1\xA3") return true;  // "。"
    // The full-width forms of those characters: A3 xx with xx = ASCII + 0x80.
    return character.size() == 2 && static_cast<unsigned char>(character[0]) == 0xA3 &&
           static_cast<unsigned char>(character[1]) >= 0xA1 &&
           kAscii.find(static_cast<char>(static_cast<unsigned char>(character[1]) - 0x80)) !=
               std::string_view::npos;
}

}  // namespace

std::string suggestFileName(std::string_view text) {
    const std::string_view start = text::trimSpaces(leftWholeCharacters(text, 500));
    std::string_view candidate = leftWholeCharacters(start, 150);
    while (candidate.starts_with(text::kCrLf)) candidate.remove_prefix(2);

    std::size_t end = 0;
    // Stops at a line break or at the first separator character, which is not included.
    while (end < candidate.size() && !candidate.substr(end).starts_with(text::kCrLf)) {
        const std::size_t length = text::charLength(candidate, end);
        if (isSeparator(candidate.substr(end, length))) break;
        end += length;
    }
    const std::string_view name = candidate.substr(0, end);

    static constexpr std::string_view kOpenTitle = "\xA1\xB6";   // "《"
    static constexpr std::string_view kCloseTitle = "\xA1\xB7";  // "》"
    // Without an opening title mark, the name up to the separator is the result.
    if (text::findIndex(name, kOpenTitle) == std::string_view::npos) return std::string(name);
    const std::size_t close = text::findIndex(name, kCloseTitle);
    if (close == std::string_view::npos) return {};
    // Example: a name "《AB》C" gives "《AB》"; anything after the closing mark is dropped.
    return std::string(name.substr(0, close + kCloseTitle.size()));
}

}  // namespace lumetta::document
