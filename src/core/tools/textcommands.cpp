#include "core/tools/textcommands.h"

#include <array>
#include <cstddef>

#include "core/engine/scriptconversion.h"
#include "core/text/gb18030.h"
#include "core/text/textprimitives.h"
#include "core/text/widthforms.h"

namespace lumetta::tools {

namespace {

char inCase(char ascii, LetterCase target) {
    if (target == LetterCase::Small && ascii >= 'A' && ascii <= 'Z') return ascii + ('a' - 'A');
    if (target == LetterCase::Capital && ascii >= 'a' && ascii <= 'z') return ascii - ('a' - 'A');
    return ascii;
}

// The blank lines in the order they are collapsed. Each pattern starts with CR, which lies
// inside no character, so a plain replacement is safe.
constexpr std::array<std::string_view, 6> kBlankLines{
    "\r\n\r\n",                  // empty
    "\r\n \r\n",                 // one ASCII space
    "\r\n  \r\n",                // two
    "\r\n    \r\n",              // four
    "\r\n\xA1\xA1\r\n",          // one full-width space
    "\r\n\xA1\xA1\xA1\xA1\r\n",  // two
};

}  // namespace

std::string convertLetterCase(std::string_view text, LetterCase target) {
    const text::AsciiForTwoByte& halfWidth = text::halfWidthMap();
    const text::FullWidthForAscii& fullWidth = text::fullWidthMap();
    std::string out(text);
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = text::charLength(text, pos);
        if (length == 1) {
            out[pos] = inCase(text[pos], target);
        } else if (length == 2) {
            // A full-width letter is found through its ASCII partner and replaced by the
            // full-width form of the partner in the other case.
            const char ascii = halfWidth(text[pos], text[pos + 1]);
            const char converted = inCase(ascii, target);
            if (converted != ascii) {
                const char* form = fullWidth(static_cast<unsigned char>(converted));
                out[pos] = form[0];
                out[pos + 1] = form[1];
            }
        }
        pos += length;
    }
    return out;
}

std::string removeBracketedCodes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t kept = 0;  // the text from here on is not yet copied or dropped
    bool inCode = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = text::charLength(text, pos);
        if (length == 1 && !inCode && text[pos] == '[') {
            out.append(text.substr(kept, pos - kept));
            kept = pos;
            inCode = true;
        } else if (length == 1 && inCode && text[pos] == ']') {
            kept = pos + 1;
            inCode = false;
        }
        pos += length;
    }
    out.append(text.substr(kept));
    return out;
}

std::string removeParagraphLeadingSpaces(std::string_view text) {
    // Deleting the spaces after each line break until none is left there, as the command is
    // described, takes one pass over the whole text per space of the longest run; trimming
    // every line once gives the same text.
    std::string out;
    out.reserve(text.size());
    text::LineSplitter lines(text);
    std::string_view line;
    for (bool first = true; lines.next(line); first = false) {
        if (!first) out.append(text::kCrLf);
        out.append(text::trimLeadingSpaces(line));
    }
    return out;
}

std::string removeBlankLines(std::string_view text) {
    std::string out(text);
    // A run of blank lines halves with each replacement pass, so the repeats stay few.
    for (std::string_view blankLine : kBlankLines) {
        while (text::replaceAllIn(out, blankLine, text::kCrLf)) {
        }
    }
    return out;
}

std::string removeHalfWidthSpaces(std::string_view text) {
    return text::replaceAll(text, " ", "");
}

std::string convertScriptNow(std::string_view text, Script target) {
    return target == Script::Traditional ? engine::convertToTraditional(text)
                                         : engine::convertToSimplified(text);
}

std::string_view scriptConvertedNotice(Script target) {
    return target == Script::Traditional ? "已将文本转换成繁体中文" : "已将文本转换成简体中文";
}

}  // namespace lumetta::tools
