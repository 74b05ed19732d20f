// libFuzzer target for htmlToText and stripTags; the whole input is the page source.
//
// Properties besides the sanitizers' findings:
//   - htmlToText never lengthens the text (every mark it replaces is at least as long as its
//     replacement), leaves no TAB and no LF but those of the CR LFs it writes, and leaves no
//     "<" with a ">" anywhere after it;
//   - a source with none of the marks ("<", "&", LF, TAB, "-->") comes out unchanged;
//   - stripTags keeps the text before the first "<" as it is, leaves no "<" with a ">" after
//     it, and a second stripTags changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/batch/htmltotext.h"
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

    const std::string text = lumetta::batch::htmlToText(html);
    require(text.size() <= html.size(), "htmlToText never lengthens the text");
    require(text.find('\t') == std::string::npos, "htmlToText leaves no TAB");
    require(everyLfEndsCrLf(text), "htmlToText leaves no LF outside a CR LF");
    require(!hasTagLeft(text), "htmlToText leaves no tag");
    if (!hasMarks(html)) requireEqual(text, html, "a text without marks comes out unchanged");

    const std::string stripped = lumetta::batch::stripTags(html);
    require(!hasTagLeft(stripped), "stripTags leaves no tag");
    requireEqual(stripped.substr(0, html.find('<')), html.substr(0, html.find('<')),
                 "stripTags keeps the text before the first tag");
    requireEqual(lumetta::batch::stripTags(stripped), stripped, "stripTags a second time");
    return 0;
}
