// libFuzzer target for HtmlToText and StripTags; the whole input is the page source.
//
// Properties besides the sanitizers' findings:
//   - HtmlToText never lengthens the text (every mark it replaces is at least as long as its
//     replacement), leaves no TAB and no LF but those of the CR LFs it writes, and leaves no
//     "<" with a ">" anywhere after it;
//   - a source with none of the marks ("<", "&", LF, TAB, "-->") comes out unchanged;
//   - StripTags keeps the text before the first "<" as it is, leaves no "<" with a ">" after
//     it, and a second StripTags changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "batch/htmltotext.h"
#include "fuzzchecks.h"

namespace {

using fuzzchecks::require;
using fuzzchecks::requireEqual;

bool hasTagLeft(std::string_view text) {
    const std::size_t open = text.find('<');
    return open != std::string_view::npos && text.find('>', open) != std::string_view::npos;
}

bool everyLfEndsCrLf(std::string_view text) {
    for (std::size_t pos = text.find('\n'); pos != std::string_view::npos;
         pos = text.find('\n', pos + 1)) {
        if (pos == 0 || text[pos - 1] != '\r') return false;
    }
    return true;
}

bool hasMarks(std::string_view text) {
    return text.find_first_of("<&\n\t") != std::string_view::npos ||
           text.find("-->") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);

    const std::string text = lumetta::batch::HtmlToText(html);
    require(text.size() <= html.size(), "HtmlToText never lengthens the text");
    require(text.find('\t') == std::string::npos, "HtmlToText leaves no TAB");
    require(everyLfEndsCrLf(text), "HtmlToText leaves no LF outside a CR LF");
    require(!hasTagLeft(text), "HtmlToText leaves no tag");
    if (!hasMarks(html)) requireEqual(text, html, "a text without marks comes out unchanged");

    const std::string stripped = lumetta::batch::StripTags(html);
    require(!hasTagLeft(stripped), "StripTags leaves no tag");
    requireEqual(stripped.substr(0, html.find('<')), html.substr(0, html.find('<')),
                 "StripTags keeps the text before the first tag");
    requireEqual(lumetta::batch::StripTags(stripped), stripped, "StripTags a second time");
    return 0;
}
