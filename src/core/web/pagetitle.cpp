/*
 * Finds the first title element with a case-blind scan for "<title" whose next byte ends the tag
 * name, then returns the raw bytes from the end of that start tag up to the next "</title".
 */
#include "core/web/pagetitle.h"

#include "core/text/textprimitives.h"

namespace lumetta::web {

std::optional<std::string> pageTitle(std::string_view page) {
    std::size_t tag = text::findIgnoringAsciiCase(page, "<title");
    // "<titlex>" is another element; the tag name ends at ">" or a blank.
    while (tag != std::string_view::npos) {
        // 6 is the length of "<title". For "<TITLE lang=x>" found at 0, the byte at 6 is a space,
        // so the scan stops; "<title" as the last six bytes of the page matches nothing.
        const std::size_t after = tag + 6;
        if (after < page.size() &&
            (page[after] == '>' || page[after] == ' ' || page[after] == '\t' ||
             page[after] == '\r' || page[after] == '\n'))
            break;
        tag = text::findIgnoringAsciiCase(page, "<title", after);
    }
    if (tag == std::string_view::npos) return std::nullopt;
    const std::size_t tagEnd = page.find('>', tag);
    if (tagEnd == std::string_view::npos) return std::nullopt;
    const std::size_t close = text::findIgnoringAsciiCase(page, "</title", tagEnd + 1);
    if (close == std::string_view::npos) return std::nullopt;
    // The title runs from just past ">" to the "<" of "</title", so "<title></title>" gives an
    // empty title rather than none.
    return std::string(page.substr(tagEnd + 1, close - tagEnd - 1));
}

}  // namespace lumetta::web
