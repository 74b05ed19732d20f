#include "web/pagetitle.h"

#include <algorithm>

namespace lumetta::web {

namespace {

std::size_t findIgnoringCase(std::string_view text, std::string_view pattern, std::size_t from) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const auto found = std::search(
        text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
        pattern.begin(), pattern.end(), [&lower](char a, char b) { return lower(a) == lower(b); });
    return found == text.end() ? std::string_view::npos
                               : static_cast<std::size_t>(found - text.begin());
}

}  // namespace

std::optional<std::string> pageTitle(std::string_view page) {
    std::size_t tag = findIgnoringCase(page, "<title", 0);
    // "<titlex>" is another element; the tag name ends at ">" or a blank.
    while (tag != std::string_view::npos) {
        const std::size_t after = tag + 6;
        if (after < page.size() &&
            (page[after] == '>' || page[after] == ' ' || page[after] == '\t' ||
             page[after] == '\r' || page[after] == '\n'))
            break;
        tag = findIgnoringCase(page, "<title", after);
    }
    if (tag == std::string_view::npos) return std::nullopt;
    const std::size_t tagEnd = page.find('>', tag);
    if (tagEnd == std::string_view::npos) return std::nullopt;
    const std::size_t close = findIgnoringCase(page, "</title", tagEnd + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return std::string(page.substr(tagEnd + 1, close - tagEnd - 1));
}

}  // namespace lumetta::web
