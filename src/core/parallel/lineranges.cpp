#include "core/parallel/lineranges.h"

#include <algorithm>

namespace lumetta::parallel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::vector<std::string_view> everyLine(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(kCrLf, start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + kCrLf.size();
    }
}

}  // namespace

std::vector<std::string_view> splitAtLineEnds(std::string_view text, std::size_t parts,
                                              std::size_t minBytes) {
    if (minBytes == 0) return everyLine(text);
    parts = std::clamp<std::size_t>(text.size() / minBytes, 1, std::max<std::size_t>(parts, 1));
    std::vector<std::string_view> ranges;
    std::size_t start = 0;
    for (std::size_t part = 1; part < parts; ++part) {
        // One byte early, so that a CR LF around the target itself is found.
        const std::size_t target = std::max(start, text.size() / parts * part - 1);
        const std::size_t end = text.find(kCrLf, target);
        if (end == std::string_view::npos) break;
        ranges.push_back(text.substr(start, end - start));
        start = end + kCrLf.size();
    }
    ranges.push_back(text.substr(start));
    return ranges;
}

}  // namespace lumetta::parallel
