#include "core/engine/rejoin.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

using text::kCrLf;

// Byte index of the first CR LF at or after `from`, or npos.
std::size_t findLineBreak(std::string_view text, std::size_t from) {
    while (from < text.size()) {
        const void* found = std::memchr(text.data() + from, '\r', text.size() - from);
        if (!found) break;
        const std::size_t cr = static_cast<const char*>(found) - text.data();
        if (cr + 1 < text.size() && text[cr + 1] == '\n') return cr;
        from = cr + 1;
    }
    return std::string_view::npos;
}

// Whether a byte ends some closing mark; most lines end in other bytes and are settled by
// this test alone.
constexpr auto kEndsClosingMark = [] {
    std::array<bool, 256> ends{};
    for (std::string_view mark : kClosingMarks)
        ends[static_cast<unsigned char>(mark.back())] = true;
    return ends;
}();

bool isClosingMark(std::string_view character) {
    return std::ranges::find(kClosingMarks, character) != std::end(kClosingMarks);
}

// Whether the whole character in front of the CR at byte index `cr` is a closing mark. The
// marks are one or two bytes long, so only those two lengths are tried; the checker tells
// whether a character really starts there (a trail byte may look like "}" or "]").
bool followsClosingMark(std::string_view text, std::size_t cr, text::CharStartChecker& starts) {
    if (cr == 0 || !kEndsClosingMark[static_cast<unsigned char>(text[cr - 1])]) return false;
    for (const std::size_t length : {std::size_t{2}, std::size_t{1}}) {
        if (cr < length) continue;
        const std::size_t start = cr - length;
        if (isClosingMark(text.substr(start, length)) && starts.isCharStart(start)) return true;
    }
    return false;
}

// Index of the CR of the last CR LF that lies wholly before `end`, or npos.
std::size_t findLineBreakBefore(std::string_view text, std::size_t end) {
    while (end >= kCrLf.size()) {
        const void* found = memrchr(text.data(), '\r', end - 1);
        if (!found) break;
        const std::size_t cr = static_cast<const char*>(found) - text.data();
        if (text[cr + 1] == '\n') return cr;
        end = cr + 1;
    }
    return std::string_view::npos;
}

// Marks the surviving paragraph breaks, in place: a CR LF after kIndentMark becomes
// kParagraphMark together with the marker, a CR LF after a closing mark becomes kParagraphMark
// behind the mark. Each of these patterns ends in the CR LF it consumes and judges only the
// character in front of it, so one pass over the line breaks equals replacing the marker and
// then each closing mark in turn.
//
// No mark is shorter than what it replaces, so the text grows. The character starts can only
// be told walking forward, so a first pass notes which line breaks survive (a bit each) and a
// second moves the text up behind them from the back; the line breaks are the same found from
// either side. Working in the text's own room spares a second buffer as large as the text,
// whose fresh pages cost more than the two passes.
void markParagraphBreaks(std::string& text) {
    const auto keptEndOf = [&](std::size_t cr) {
        const bool afterIndentMark = std::string_view(text).substr(0, cr).ends_with(kIndentMark);
        return afterIndentMark ? cr - kIndentMark.size() : cr;
    };
    std::vector<bool> survives;
    std::size_t grownSize = text.size();
    text::CharStartChecker starts(text);
    for (std::size_t cr = findLineBreak(text, 0); cr != std::string_view::npos;
         cr = findLineBreak(text, cr + 2)) {
        const std::size_t keptEnd = keptEndOf(cr);
        const bool survived = keptEnd != cr || followsClosingMark(text, cr, starts);
        survives.push_back(survived);
        if (survived) grownSize += kParagraphMark.size() - (cr + kCrLf.size() - keptEnd);
    }
    const std::size_t originalSize = text.size();
    text.resize(grownSize);
    const std::string_view original(text.data(), originalSize);
    // The bytes before `read` are still the original ones: `write` never falls below it.
    std::size_t read = originalSize;
    std::size_t write = grownSize;
    const auto moveUp = [&](std::size_t from, std::size_t to) {
        write -= to - from;
        std::memmove(text.data() + write, text.data() + from, to - from);
    };
    std::size_t lineBreak = survives.size();
    for (std::size_t cr = findLineBreakBefore(original, read); cr != std::string_view::npos;
         cr = findLineBreakBefore(original, cr)) {
        if (!survives[--lineBreak]) continue;
        const std::size_t keptEnd = keptEndOf(cr);  // before the mark may cover kIndentMark
        moveUp(cr + kCrLf.size(), read);
        write -= kParagraphMark.size();
        std::memcpy(text.data() + write, kParagraphMark.data(), kParagraphMark.size());
        read = cr = keptEnd;
    }
    moveUp(0, read);
}

// Deletes every occurrence of `pattern` left to right, in place. The pattern starts with CR,
// which never lies inside a character, so a byte search finds whole characters only.
void eraseAll(std::string& text, std::string_view pattern) {
    std::size_t write = text.find(pattern);
    if (write == std::string::npos) return;
    // Bytes at and after `read` are still the original ones, since `write` never passes it.
    for (std::size_t read = write + pattern.size(); read < text.size();) {
        const std::size_t end = std::min(text.find(pattern, read), text.size());
        std::memmove(text.data() + write, text.data() + read, end - read);
        write += end - read;
        read = end + pattern.size();
    }
    text.resize(write);
}

// Deletes CR LF until none is left, in place. Deleting a CR LF can only bring a CR in front
// of an LF, so an LF that arrives right after a kept CR cancels it, as a stack would.
void deleteLineBreaks(std::string& text) {
    std::size_t write = text.find('\n');
    if (write == std::string::npos) return;
    for (std::size_t read = write; read < text.size();) {
        const std::size_t lf = std::min(text.find('\n', read), text.size());
        std::memmove(text.data() + write, text.data() + read, lf - read);
        write += lf - read;
        if (lf == text.size()) break;
        if (write > 0 && text[write - 1] == '\r') {
            --write;
        } else {
            text[write++] = '\n';
        }
        read = lf + 1;
    }
    text.resize(write);
}

// CR LF, followed by the blank lines that the options ask for.
std::string paragraphSeparator(std::string_view indentation, const TypesetOptions& options) {
    const std::string crLf(kCrLf);
    const std::string ind(indentation);
    if (options.twoBlankLinesBetween)
        return options.indentBlankLines ? crLf + ind + crLf + ind + crLf : crLf + crLf + crLf + ind;
    if (options.blankLineBetween)
        return options.indentBlankLines ? crLf + ind + crLf : crLf + crLf + ind;
    return crLf;
}

// Turns the marks into separators, in place. Replacing "mark, indentation, mark" by one mark
// until none is left merges every chain of marks that only the indentation separates into its
// first mark, so each chain gives one separator. The writing never overtakes the
// reading while the separator is no longer than the mark, which holds for every indentation
// the options produce; a longer separator is written into a buffer of its own.
void placeSeparators(std::string& text, std::string_view indentation, std::string_view separator) {
    std::string grown;
    if (separator.size() > kParagraphMark.size()) {
        std::size_t marks = 0;
        for (std::size_t mark = text.find(kParagraphMark); mark != std::string::npos;
             mark = text.find(kParagraphMark, mark + kParagraphMark.size()))
            ++marks;
        grown.resize(text.size() + marks * (separator.size() - kParagraphMark.size()));
    }
    std::string& out = grown.empty() ? text : grown;
    std::size_t write = 0;
    const auto put = [&](std::string_view bytes) {
        std::memmove(out.data() + write, bytes.data(), bytes.size());
        write += bytes.size();
    };
    bool afterMark = false;
    std::size_t copied = 0;
    for (std::size_t mark = text.find(kParagraphMark); mark != std::string::npos;
         mark = text.find(kParagraphMark, copied)) {
        const std::string_view between = std::string_view(text).substr(copied, mark - copied);
        if (!afterMark || between != indentation) {
            put(between);
            put(separator);
        }
        afterMark = true;
        copied = mark + kParagraphMark.size();
    }
    put(std::string_view(text).substr(copied));
    out.resize(write);
    if (&out != &text) text = std::move(out);
}

}  // namespace

void rejoinParagraphsInPlace(std::string& text, std::string_view indentation,
                             const TypesetOptions& options) {
    markParagraphBreaks(text);
    // Every other line break goes; one that opens an indented line (or a blank line made of
    // the indentation) takes the indentation with it, which the separator puts back.
    eraseAll(text, "\r\n\xA1\xA1\xA1\xA1");  // "\r\n　　"
    eraseAll(text, "\r\n    ");
    deleteLineBreaks(text);
    placeSeparators(text, indentation, paragraphSeparator(indentation, options));
}

std::string rejoinParagraphs(std::string_view text, std::string_view indentation,
                             const TypesetOptions& options) {
    std::string rejoined(text);
    rejoinParagraphsInPlace(rejoined, indentation, options);
    return rejoined;
}

}  // namespace lumetta::engine
