#include "engine/quotes.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "engine/noise.h"
#include "text/gb18030.h"
#include "text/textprimitives.h"

namespace lumetta::engine {

namespace {

constexpr std::string_view kOpeningDouble = "\xA1\xB0";  // “
constexpr std::string_view kClosingDouble = "\xA1\xB1";  // ”
constexpr std::string_view kOpeningSingle = "\xA1\xAE";  // ‘
constexpr std::string_view kClosingSingle = "\xA1\xAF";  // ’

struct QuoteForm {
    std::string_view form;
    std::string_view ascii;
};

constexpr QuoteForm kQuoteForms[] = {
    {kOpeningDouble, "\""}, {kClosingDouble, "\""}, {"\xA3\xA2", "\""},  // ＂
    {kOpeningSingle, "'"},  {kClosingSingle, "'"},  {"\xA3\xA7", "'"},   // ＇
};

std::string normaliseQuoteForms(std::string line) {
    for (const QuoteForm& quote : kQuoteForms)
        line = text::replaceAll(line, quote.form, quote.ascii);
    return line;
}

// Double quotes alternate regardless of what surrounds them. The ASCII double quote lies
// inside no character, so every such byte is a quote.
std::string handOutDoubleQuotes(std::string line, std::string& nextDouble) {
    if (line.find('"') == std::string::npos) return line;
    std::string out;
    out.reserve(line.size() + line.size() / 2);
    std::size_t copied = 0;
    for (std::size_t pos = line.find('"'); pos != std::string::npos;
         pos = line.find('"', pos + 1)) {
        out.append(line, copied, pos - copied);
        out.append(nextDouble);
        nextDouble = nextDouble == kOpeningDouble ? kClosingDouble : kOpeningDouble;
        copied = pos + 1;
    }
    out.append(line, copied);
    return out;
}

// Whether the line up to the second byte after the single quote at `quote` ends in
// half-width text. A character cut by that end is left out, so the text is judged by the
// character right after the quote when that one is a multi-byte character.
bool endsInHalfWidthThroughNextTwoBytes(std::string_view line, std::size_t quote) {
    const std::size_t next = quote + 1;
    if (next >= line.size()) return true;  // ends in the quote itself
    const std::size_t nextLength = text::charLength(line, next);
    const std::string_view nextChar = line.substr(next, nextLength);
    if (nextLength > 1 || next + 1 >= line.size()) return isTrailingNoiseChar(nextChar);
    const std::size_t afterLength = text::charLength(line, next + 1);
    return isTrailingNoiseChar(afterLength == 1 ? line.substr(next + 1, 1) : nextChar);
}

// Single quotes open after full-width text or before it, close before it and are otherwise
// apostrophes, which stay ASCII. Each decision sees the quotes handed out before it.
std::string handOutSingleQuotes(std::string line, std::string& nextSingle) {
    if (line.find('\'') == std::string::npos) return line;
    std::string out;
    out.reserve(line.size() + line.size() / 2);
    bool afterHalfWidth = true;  // a quote at the start of the line follows nothing
    std::size_t copied = 0;
    for (std::size_t pos = 0; pos < line.size();) {
        const std::size_t length = text::charLength(line, pos);
        if (line[pos] != '\'') {
            afterHalfWidth = isTrailingNoiseChar(std::string_view(line).substr(pos, length));
            pos += length;
            continue;
        }
        const bool throughHalfWidth = endsInHalfWidthThroughNextTwoBytes(line, pos);
        std::string_view handedOut;
        if (nextSingle == kOpeningSingle && (!afterHalfWidth || !throughHalfWidth)) {
            handedOut = kOpeningSingle;
            nextSingle = kClosingSingle;
        } else if (nextSingle == kClosingSingle && !throughHalfWidth) {
            handedOut = kClosingSingle;
            nextSingle = kOpeningSingle;
        }
        if (handedOut.empty()) {
            afterHalfWidth = true;  // the apostrophe itself
        } else {
            out.append(line, copied, pos - copied);
            out.append(handedOut);
            copied = pos + 1;
            afterHalfWidth = false;
        }
        ++pos;
    }
    out.append(line, copied);
    return out;
}

}  // namespace

std::string repairQuotes(std::string line, QuoteState& state) {
    line = normaliseQuoteForms(std::move(line));
    if (state.nextDouble.empty()) state.nextDouble = kOpeningDouble;
    if (state.nextSingle.empty()) state.nextSingle = kOpeningSingle;
    line = handOutDoubleQuotes(std::move(line), state.nextDouble);
    return handOutSingleQuotes(std::move(line), state.nextSingle);
}

}  // namespace lumetta::engine
