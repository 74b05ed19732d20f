#include "core/engine/quotes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/engine/noise.h"
#include "core/text/bytelanes.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"

namespace lumetta::engine {

namespace {

struct QuoteForm {
    std::string_view form;
    char ascii;
};

// Each form is a character of two bytes led by A1 or A3.
constexpr QuoteForm kQuoteForms[] = {
    {kOpeningDouble, '"'},  {kClosingDouble, '"'},  {"\xA3\xA2", '"'},   // ＂
    {kOpeningSingle, '\''}, {kClosingSingle, '\''}, {"\xA3\xA7", '\''},  // ＇
};

// The corner quotes 「 」 『 』: forms of their own where the text uses them for its quotes.
constexpr QuoteForm kCornerQuoteForms[] = {
    {"\xA1\xB8", '"'}, {"\xA1\xB9", '"'}, {"\xA1\xBA", '\''}, {"\xA1\xBB", '\''}};

// The ASCII quote that the two bytes at `pos` stand for as a quote form, or 0.
char asciiForFormAt(std::string_view line, std::size_t pos, bool cornerForms) {
    if (pos + 1 >= line.size()) return 0;
    for (const QuoteForm& quote : kQuoteForms)
        if (line[pos] == quote.form[0] && line[pos + 1] == quote.form[1]) return quote.ascii;
    if (cornerForms)
        for (const QuoteForm& quote : kCornerQuoteForms)
            if (line[pos] == quote.form[0] && line[pos + 1] == quote.form[1]) return quote.ascii;
    return 0;
}

// Whether the bytes at `pos` may be a double quote or a form: the ASCII double quote, or a form's
// lead byte followed by one of its trail bytes. Branch-free, so that loops over it become vector
// code; the corner forms are a separate instance, so that a text without them pays nothing.
template <bool CornerForms>
inline unsigned char mayStartQuote(const unsigned char* bytes, std::size_t pos) {
    const unsigned char lead = bytes[pos];
    const unsigned char trail = bytes[pos + 1];
    unsigned char curly = (trail == 0xB0) | (trail == 0xB1) | (trail == 0xAE) | (trail == 0xAF);
    if constexpr (CornerForms) curly |= (trail >= 0xB8) & (trail <= 0xBB);
    return static_cast<unsigned char>((lead == '"') | ((lead == 0xA1) & curly) |
                                      ((lead == 0xA3) & ((trail == 0xA2) | (trail == 0xA7))));
}

// Index of the first byte at or after `from` where mayStartQuote holds, or npos. Blocks of bytes
// are tested whole, and the first position that holds is read from the block's flags: the lead
// bytes A1 and A3 are too common in Chinese text for a search per byte to pay.
template <bool CornerForms>
std::size_t findQuoteCandidate(std::string_view line, std::size_t from) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t size = line.size();
    std::size_t pos = from;
    // The pairs of a block lie wholly in the line.
    for (; pos + text::kLanes < size; pos += text::kLanes) {
        unsigned char flags[text::kLanes];
        for (std::size_t i = 0; i < text::kLanes; ++i)
            flags[i] = mayStartQuote<CornerForms>(bytes + pos, i);
        if (const std::size_t first = text::firstLaneSet(flags); first < text::kLanes)
            return pos + first;
    }
    for (; pos < size; ++pos) {
        if (line[pos] == '"') return pos;
        if (pos + 1 < size && mayStartQuote<CornerForms>(bytes, pos)) return pos;
    }
    return std::string_view::npos;
}

// Reduces every quote form to its ASCII quote and hands out every double quote, ASCII or
// reduced, afresh, alternating regardless of what surrounds it; both in one walk, since the
// double quotes are handed out in the order of the line either way.
//
// A form counts only where a character starts. Putting a one-byte quote in place of a whole
// character moves no other character, so the forms found in one walk are those that replacing
// them one form after the other would find. The ASCII quotes lie inside no character, so every
// such byte is a quote.
std::string normaliseQuotesAndHandOutDoubles(std::string line, std::string& nextDouble,
                                             bool cornerForms) {
    const auto findCandidate = cornerForms ? findQuoteCandidate<true> : findQuoteCandidate<false>;
    std::size_t knownStart = 0;  // a character start at or before the forms still to come
    // A curly double quote handed out in place of a form is as long as the form, so the line is
    // edited in place up to the first replacement of another length; from there it is rebuilt
    // in the scratch room.
    // The bytes put in place are lead bytes 0x81-0xFE like those they replace, so the pairing
    // of the bytes before a later form is what it was.
    std::string& out = text::lineScratch();
    bool rebuilt = false;
    std::size_t copied = 0;  // once rebuilt, the line's bytes before this index are in `out`
    // A form replaced in place leaves a byte behind it where no quote can start, as the byte it
    // replaces was one.
    for (std::size_t at = findCandidate(line, 0); at != std::string::npos;
         at = findCandidate(line, at + 1)) {
        const bool isForm = line[at] != '"';
        const char ascii = isForm ? asciiForFormAt(line, at, cornerForms) : '"';
        if (ascii == 0 || (isForm && !text::startsCharacterByPairs(line, at, knownStart))) continue;
        const std::size_t length = isForm ? 2 : 1;
        const std::string_view replacement = ascii == '\'' ? "'" : std::string_view(nextDouble);
        if (!rebuilt && replacement.size() == length) {
            std::copy(replacement.begin(), replacement.end(), line.begin() + at);
        } else {
            if (!rebuilt) out.reserve(line.size() + line.size() / 2);
            rebuilt = true;
            out.append(line, copied, at - copied);
            out.append(replacement);
            copied = at + length;
        }
        // WORKAROUND: assigning the view itself draws a false -Wrestrict warning from GCC 12.
        if (ascii == '"')
            nextDouble =
                std::string(nextDouble == kOpeningDouble ? kClosingDouble : kOpeningDouble);
    }
    if (!rebuilt) return line;
    out.append(line, copied);
    line.swap(out);
    return line;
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

// The curly quote that the single quote at `quote` becomes, or nothing when it is an
// apostrophe. Single quotes open after full-width text or before it and close before it.
std::string_view curlySingleQuote(std::string_view line, std::size_t quote, bool afterHalfWidth,
                                  std::string& nextSingle) {
    const bool throughHalfWidth = endsInHalfWidthThroughNextTwoBytes(line, quote);
    if (nextSingle == kOpeningSingle && (!afterHalfWidth || !throughHalfWidth)) {
        nextSingle = kClosingSingle;
        return kOpeningSingle;
    }
    if (nextSingle == kClosingSingle && !throughHalfWidth) {
        nextSingle = kOpeningSingle;
        return kClosingSingle;
    }
    return {};
}

// Hands out the single quotes from left to right; each decision sees the quotes handed out
// before it. An apostrophe stays ASCII, which is what the text in front of a later quote holds
// either way.
std::string handOutSingleQuotes(std::string line, std::string& nextSingle) {
    HalfWidthEndTracker halfWidthEnd;
    std::string& out = text::lineScratch();
    bool rebuilt = false;    // until a quote is handed out, the text in front of one is the line's
    std::size_t copied = 0;  // once rebuilt, the line's bytes before this index are in `out`
    for (std::size_t at = line.find('\''); at != std::string::npos; at = line.find('\'', at + 1)) {
        if (rebuilt) out.append(line, copied, at - copied);
        const bool afterHalfWidth = halfWidthEnd.endsInHalfWidth(
            rebuilt ? std::string_view(out) : std::string_view(line).substr(0, at));
        const std::string_view curly = curlySingleQuote(line, at, afterHalfWidth, nextSingle);
        if (!curly.empty()) {
            if (!rebuilt) {
                out.reserve(line.size() + line.size() / 2);
                out.append(line, 0, at);
                rebuilt = true;
            }
            out.append(curly);
        } else if (rebuilt) {
            out.push_back('\'');
        }
        copied = at + 1;
    }
    if (!rebuilt) return line;
    out.append(line, copied);
    line.swap(out);
    return line;
}

}  // namespace

// The forms are reduced and the double quotes handed out first, then the single quotes, each
// judged by the line with its double quotes handed out.
std::string repairQuotes(std::string line, QuoteState& state, bool cornerForms) {
    if (state.nextDouble.empty()) state.nextDouble = kOpeningDouble;
    if (state.nextSingle.empty()) state.nextSingle = kOpeningSingle;
    line = normaliseQuotesAndHandOutDoubles(std::move(line), state.nextDouble, cornerForms);
    return handOutSingleQuotes(std::move(line), state.nextSingle);
}

std::size_t countDoubleQuotes(std::string_view text, bool cornerForms,
                              const std::function<bool(std::size_t)>& kept) {
    const auto findCandidate = cornerForms ? findQuoteCandidate<true> : findQuoteCandidate<false>;
    std::size_t count = 0;
    std::size_t knownStart = 0;  // CR and LF start characters, so the pairing runs on over lines
    for (std::size_t at = findCandidate(text, 0); at != std::string::npos;
         at = findCandidate(text, at + 1)) {
        if (text[at] == '"') {
            count += kept(at) ? 1 : 0;
        } else if (asciiForFormAt(text, at, cornerForms) == '"' &&
                   text::startsCharacterByPairs(text, at, knownStart)) {
            ++count;
        }
    }
    return count;
}

QuoteState openingQuotes() {
    return {std::string(kOpeningDouble), std::string(kOpeningSingle)};
}

void pairDoubleQuotesTheOtherWay(std::span<char> bytes, bool cornerQuotes) {
    // “ ” are A1 B0 and A1 B1, 「 」 A1 B8 and A1 B9: the pair differs in the last bit.
    const unsigned char openingTrail = cornerQuotes ? 0xB8 : 0xB0;
    const std::string_view text(bytes.data(), bytes.size());
    // The two bytes are compared at once, with the last bit of the trail byte set: A1 alone
    // stands in too many characters for a search for it to pay.
    const char closing[] = {'\xA1', static_cast<char>(openingTrail | 1)};
    const char lastBit[] = {0, 1};
    const std::uint16_t eitherQuote = text::bytePairAt(closing);
    const std::uint16_t lastBitOfTrail = text::bytePairAt(lastBit);
    std::size_t knownStart = 0;
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if ((text::bytePairAt(text.data() + at) | lastBitOfTrail) != eitherQuote ||
            !text::startsCharacterByPairs(text, at, knownStart))
            continue;
        bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ 1);
        ++at;  // the trail byte starts no character
    }
}

void takeOtherDoubleQuote(QuoteState& state) {
    state.nextDouble =
        std::string(state.nextDouble == kOpeningDouble ? kClosingDouble : kOpeningDouble);
}

}  // namespace lumetta::engine
