#include "core/parallel/lineranges.h"

#include <algorithm>

#include "core/parallel/taskrunner.h"
#include "core/text/textprimitives.h"

namespace lumetta::parallel {

namespace {

using text::kCrLf;

std::vector<std::string_view> everyLine(std::string_view text) {
    std::vector<std::string_view> lines;
    text::LineSplitter splitter(text, true);
    for (std::string_view line; splitter.next(line);) lines.push_back(line);
    return lines;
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

std::string transformLineRanges(std::string_view text, const Concurrency& concurrency,
                                const std::function<std::string(std::string_view)>& transform) {
    const std::vector<std::string_view> ranges =
        splitAtLineEnds(text, concurrency.threads, concurrency.minRangeBytes);
    if (ranges.size() == 1) return transform(text);
    std::vector<std::string> results(ranges.size());
    runTasks(ranges.size(), concurrency.threads,
             [&](std::size_t k) { results[k] = transform(ranges[k]); });
    std::size_t size = (results.size() - 1) * kCrLf.size();
    for (const std::string& result : results) size += result.size();
    std::string joined = std::move(results.front());
    joined.reserve(size);
    for (std::size_t k = 1; k < results.size(); ++k) {
        joined.append(kCrLf);
        joined.append(results[k]);
        results[k] = std::string();
    }
    return joined;
}

}  // namespace lumetta::parallel
