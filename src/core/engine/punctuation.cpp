#include "engine/punctuation.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/noise.h"
#include "text/gb18030.h"
#include "text/textprimitives.h"

namespace lumetta::engine {

namespace {

constexpr std::string_view kEllipsis = "\xA1\xAD";        // …
constexpr std::string_view kFullWidthComma = "\xA3\xAC";  // ，

struct Replacement {
    std::string_view pattern;
    std::string_view replacement;
};

// Applied one after the other to the whole line. The order matters: long runs of dots are
// taken first, and what is left of a run after the ellipses have been formed is dropped.
constexpr Replacement kDotAndParenthesisRepairs[] = {
    {"\xA3\xAE", "."},                         // ． to .
    {"......", "\xA1\xAD\xA1\xAD"},            // ……
    {"...", "\xA1\xAD"},                       // …
    {"\xA1\xAD..", "\xA1\xAD\xA1\xAD"},        // ….. to ……
    {"\xA1\xAD.", "\xA1\xAD"},                 // …. to …
    {"..", ""},                                // a pair of dots left over
    {"\xA1\xA3\xA1\xA3", "\xA1\xAD\xA1\xAD"},  // 。。 to ……
    {"\xA1\xAD\xA1\xA3", "\xA1\xAD"},          // …。 to …
    {"(", "\xA3\xA8"},                         // （
    {")", "\xA3\xA9"},                         // ）
};

struct MarkConversion {
    char ascii;
    std::string_view fullWidth;
};

// In this order: a converted mark is full-width text, so the marks handled after it convert
// when they follow it.
constexpr MarkConversion kMarkConversions[] = {
    {'.', "\xA1\xA3"},  // 。
    {',', "\xA3\xAC"},  // ，
    {'?', "\xA3\xBF"},  // ？
    {'!', "\xA3\xA1"},  // ！
    {':', "\xA3\xBA"},  // ：
    {';', "\xA3\xBB"},  // ；
};

// Cuts every run of more than `maxRun` consecutive `character`s down to `maxRun`. Replacing
// maxRun + 1 of them by maxRun over and over ends in the same place, since a run of n > maxRun
// shrinks to n - n / (maxRun + 1), which is never below maxRun.
std::string capRuns(std::string line, std::string_view character, std::size_t maxRun) {
    if (text::findIndex(line, character) == std::string::npos) return line;
    std::string out;
    out.reserve(line.size());
    std::size_t run = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t length = text::charLength(line, pos);
        const std::string_view current = std::string_view(line).substr(pos, length);
        run = current == character ? run + 1 : 0;
        if (run <= maxRun) out.append(current);
        pos += length;
    }
    return out;
}

// Replaces every `mark` that follows full-width text by its full-width partner, walking the
// line once. An ASCII mark keeps the text before the next mark half-width and a converted one
// keeps it full-width, so a mark never changes what the next mark follows.
std::string convertMarkAfterFullWidth(std::string line, const MarkConversion& conversion) {
    if (line.find(conversion.ascii) == std::string::npos) return line;
    std::string out;
    out.reserve(line.size() + line.size() / 2);
    bool afterHalfWidth = true;  // a mark at the start of the line follows nothing
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        // The marks are bytes below 0x40 that no character contains, so a byte equal to the
        // mark is the mark itself.
        const std::size_t length = text::charLength(line, pos);
        if (line[pos] == conversion.ascii) {
            if (!afterHalfWidth) {
                out.append(line, copied, pos - copied);
                out.append(conversion.fullWidth);
                copied = pos + 1;
            }
        } else {
            afterHalfWidth = isTrailingNoiseChar(std::string_view(line).substr(pos, length));
        }
        pos += length;
    }
    out.append(line, copied);
    return out;
}

// A pair "<<" or ">>" that no third such byte touches becomes a book-title mark; longer runs
// are left alone. The bytes are below 0x40, so none of them lies inside a character.
std::string convertBookTitleMarks(std::string line) {
    if (line.find("<<") == std::string::npos && line.find(">>") == std::string::npos) return line;
    std::string out;
    out.reserve(line.size());
    for (std::size_t pos = 0; pos < line.size();) {
        const char byte = line[pos];
        if (byte != '<' && byte != '>') {
            out.push_back(byte);
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < line.size() && line[end] == byte) ++end;
        if (end - pos == 2)
            out.append(byte == '<' ? "\xA1\xB6" : "\xA1\xB7");  // 《 》
        else
            out.append(line, pos, end - pos);
        pos = end;
    }
    return out;
}

}  // namespace

std::string repairPunctuation(std::string line) {
    for (const Replacement& repair : kDotAndParenthesisRepairs)
        line = text::replaceAll(line, repair.pattern, repair.replacement);
    line = capRuns(std::move(line), kEllipsis, 2);
    for (const MarkConversion& conversion : kMarkConversions) {
        line = convertMarkAfterFullWidth(std::move(line), conversion);
        if (conversion.ascii == ',') line = capRuns(std::move(line), kFullWidthComma, 1);
    }
    return convertBookTitleMarks(std::move(line));
}

}  // namespace lumetta::engine
