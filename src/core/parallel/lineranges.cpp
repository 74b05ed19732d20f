#include "core/parallel/lineranges.h"

#include <algorithm>
#include <cstring>
#include <utility>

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

// The text cut into about `parts` pieces of similar size, none under `minBytes` (at least 1
// byte) but the last, each at the first `separator` from where an even share of the text ends.
// The separator stays with the piece before it when `keepSeparator`, else between the pieces.
std::vector<std::string_view> cutAtSeparators(std::string_view text, std::size_t parts,
                                              std::size_t minBytes, std::string_view separator,
                                              bool keepSeparator) {
    parts = pieceCount(text.size(), parts, minBytes);
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t part = 1; part < parts; ++part) {
        // Early by all but one byte of the separator, so that one around the share's end
        // itself is found.
        const std::size_t target = text.size() / parts * part - (separator.size() - 1);
        const std::size_t found = text.find(separator, std::max(start, target));
        if (found == std::string_view::npos) break;
        const std::size_t end = found + (keepSeparator ? separator.size() : 0);
        pieces.push_back(text.substr(start, end - start));
        start = found + separator.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

}  // namespace

std::vector<std::string_view> splitAtLineEnds(std::string_view text, std::size_t parts,
                                              std::size_t minBytes) {
    if (minBytes == 0) return everyLine(text);
    return cutAtSeparators(text, parts, minBytes, kCrLf, false);
}

std::vector<std::string_view> splitAfterLineFeeds(std::string_view text, std::size_t parts,
                                                  std::size_t minBytes) {
    return cutAtSeparators(text, parts, minBytes, "\n", true);
}

bool allPiecesHold(const std::vector<std::string_view>& pieces, unsigned threads,
                   const std::function<bool(std::string_view)>& holds) {
    std::vector<char> held(pieces.size());  // not vector<bool>: its bits share bytes
    runTasks(pieces.size(), threads, [&](std::size_t k) { held[k] = holds(pieces[k]); });
    return std::ranges::find(held, 0) == held.end();
}

std::string joinInOrder(std::vector<std::string>& parts, std::string_view separator,
                        const Concurrency& concurrency) {
    if (parts.empty()) return {};
    std::vector<std::size_t> placeOf(parts.size());  // where each part goes in the joined text
    std::size_t size = parts.front().size();
    for (std::size_t k = 1; k < parts.size(); ++k) {
        placeOf[k] = size + separator.size();
        size = placeOf[k] + parts[k].size();
    }
    // The later parts in spans of about equal size, one a thread at most.
    struct Span {
        std::size_t part, from, length;
    };
    const std::size_t toCopy = size - parts.front().size();
    const std::size_t spanBytes =
        toCopy / pieceCount(toCopy, concurrency.threads, concurrency.minRangeBytes) + 1;
    std::vector<Span> spans;
    for (std::size_t k = 1; k < parts.size(); ++k)
        for (std::size_t from = 0; from < parts[k].size(); from += spanBytes)
            spans.push_back({k, from, std::min(spanBytes, parts[k].size() - from)});

    std::string joined = std::move(parts.front());
    // The room is left as it is until the copies fill it: filling it ahead would touch every
    // fresh page twice, the first time on this thread alone.
    joined.resize_and_overwrite(size, [size](char*, std::size_t) { return size; });
    char* const bytes = joined.data();
    if (!separator.empty())
        for (std::size_t k = 1; k < parts.size(); ++k)
            std::memcpy(bytes + placeOf[k] - separator.size(), separator.data(), separator.size());
    runTasks(spans.size(), concurrency.threads, [&](std::size_t s) {
        const Span& span = spans[s];
        std::memcpy(bytes + placeOf[span.part] + span.from, parts[span.part].data() + span.from,
                    span.length);
    });
    for (std::size_t k = 1; k < parts.size(); ++k) parts[k] = std::string();
    return joined;
}

std::string& wholeText(TextPieces& pieces, const Concurrency& concurrency) {
    if (pieces.size() != 1) {
        std::string joined = joinInOrder(pieces, {}, concurrency);
        pieces.clear();
        pieces.push_back(std::move(joined));
    }
    return pieces.front();
}

std::string transformLineRanges(std::string_view text, const Concurrency& concurrency,
                                const std::function<std::string(std::string_view)>& transform) {
    const std::vector<std::string_view> ranges =
        splitAtLineEnds(text, concurrency.threads, concurrency.minRangeBytes);
    if (ranges.size() == 1) return transform(text);
    std::vector<std::string> results(ranges.size());
    runTasks(ranges.size(), concurrency.threads,
             [&](std::size_t k) { results[k] = transform(ranges[k]); });
    return joinInOrder(results, kCrLf, concurrency);
}

}  // namespace lumetta::parallel
